// OnlineBoard: the match scene's side of an online match. When the scene was entered for
// a room (enterOnlineMatch), it hands the GameManager where taps go (the die and this
// seat's pieces ask the server) and plays the server's events on the board in their
// order, each once the board has finished showing the one before: a roll (the die
// tumbles, the move options follow), a move (the piece walks, captures go home), a
// turn. The board starts where the room is; a snapshot, a board that fell far behind
// (a long absence) or one that cannot play an event is set where the room is at once,
// without replaying what it missed. In a local match it does nothing.
//
// Engine thread only; reads the run's OnlinePlay each frame.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "match/remote_play.h"
#include "online/online_session.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace match {
class GameManager;
}

namespace online {

class OnlinePlay;

inline constexpr const char* kOnlineBoardObject = "Online Board";

// Events waiting for the board beyond which it is set where the room is instead.
inline constexpr std::size_t kMostEventsBehind = 12;

class OnlineBoard : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    void update() override;

    // Scene fields: the GameManager's object.
    platform::Handle<platform::GameObject> gameManager;

    // Whether this board plays an online match (false in a local one).
    bool active() const { return active_; }
    // The moves this board played, as the server's event numbers and moves, in order
    // (for the runner's state and the tests' checks against the server's events).
    struct Shown {
        std::uint64_t seq = 0;
        match::NetworkMove move;
    };
    const std::vector<Shown>& movesShown() const { return shown_; }
    // The times the board was set where the room is (start included).
    int timesSet() const { return timesSet_; }
    std::uint64_t lastEventShown() const { return lastShown_; }

    // The live board of the scene, or nullptr.
    static OnlineBoard* find(platform::SceneGraph& graph);

  private:
    bool begin(OnlinePlay& play, match::GameManager& gm);
    // Plays one event; false when the board could not (it is then set where the room is).
    bool playEvent(OnlinePlay& play, match::GameManager& gm, const protocol::ServerMessage& m);
    void setWhereTheRoomIs(OnlinePlay& play, match::GameManager& gm);
    void showed(OnlinePlay& play, std::uint64_t seq);
    match::GameManager* manager() const;

    bool checked_ = false;  // whether this scene was entered for a room was looked at
    bool active_ = false;
    int match_ = 0;
    std::deque<Happening> queue_;
    std::uint64_t lastShown_ = 0;
    bool turnByPerson_ = true;  // who plays the turn shown: this seat's person, or the computer
    std::vector<Shown> shown_;
    int timesSet_ = 0;
};

}  // namespace online
