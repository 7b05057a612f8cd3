// OnlineBoard: the match scene's side of an online match. When the scene was entered for
// a room (enterOnlineMatch), it hands the GameManager where taps go (the die and this
// seat's pieces ask the server) and plays the server's events on the board in their
// order, each once the board has finished showing the one before: a roll (the die
// tumbles, the move options follow), a move (the piece walks, captures go home), a
// turn. The board starts where the room is; a snapshot, a board that fell far behind
// (a long absence) or one that cannot play an event is set where the room is at once,
// without replaying what it missed. Each frame it also says who is there: a line under
// each panel's name (online, away with the seat's countdown, the computer covering), the
// turn's badge ("YOUR TURN" on this player's own), the room's code and the link under the
// title, and in the Dice panel the room's commitment and, at the match's end, the check
// of every roll against the revealed seed (loudly when it fails). In a local match it
// does nothing and its lines stay empty.
//
// Engine thread only; reads the run's OnlinePlay each frame.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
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

// What a seat's line says: "You", "Online", "Away 42 s" (the hold left, counted from
// when the presence came, `sinceSeconds` ago), "Computer covers", "Computer" or "".
std::string seatLineText(protocol::SeatState state, bool own, std::optional<std::int64_t> heldMs,
                         double sinceSeconds);
// A player's name as a panel shows it: up to kPanelNameLength characters, a longer one
// cut with an ellipsis.
inline constexpr std::size_t kPanelNameLength = 7;
std::string panelName(const std::string& name);
// The room's line, and the link's ("" while it is up).
std::string roomLineText(const OnlineSession& session);
std::string linkLineText(const OnlineSession& session);
// The Dice panel's lines: the room's commitment (its first 16 digits), and the check of
// the last match's dice: "all N rolls verified against the revealed seed", or
// "NOT VERIFIED: " and what failed; while the match is played, that it will be checked.
std::string commitmentText(const RoomView& room);
std::string verdictText(const RoomView& room);

inline constexpr const char* kOnlineBoardObject = "Online Board";

// Events waiting for the board beyond which it is set where the room is instead.
inline constexpr std::size_t kMostEventsBehind = 12;

class OnlineBoard : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    void update() override;
    // Leaving the board of a finished match leaves its room: the seat is not offered by
    // "Resume match" any more. A match left while it is played keeps the seat.
    void onDestroy() override;

    // Scene fields: the GameManager's object; by colour (red, green, blue, yellow) the
    // line under each panel's name and the text of each turn badge; the room's line and
    // the link's under the title; the Dice panel's commitment and verdict lines.
    platform::Handle<platform::GameObject> gameManager;
    std::vector<platform::Handle<platform::Label>> seatLines;
    std::vector<platform::Handle<platform::Label>> turnBadges;
    platform::Handle<platform::Label> roomLine;
    platform::Handle<platform::Label> linkLine;
    platform::Handle<platform::Label> commitmentLine;
    platform::Handle<platform::Label> verdictLine;
    // Each panel's name (red, green, blue, yellow): the seat's player's name in an online
    // match, lifted by `nameLift` scene units to make room for the line under it.
    std::vector<platform::Handle<platform::GameObject>> names;
    float nameLift = 0;
    // The Dice panel's box, grown by `diceBoxGrowth` (both ways) in an online match for
    // the verdict line; commitmentLine is then the panel's statement.
    platform::Handle<platform::GameObject> diceBox;
    float diceBoxGrowth = 0;
    // The match's emotes (SceneController): sent through the room, the others' shown.
    platform::Handle<platform::GameObject> emotes;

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
    void showWhoIsThere(const OnlineSession& session);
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
