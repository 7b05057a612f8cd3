// OnlinePlay: the run's one online client. It lives on the object "Online Play", which
// survives scene loads (the lobby is in the menu, the match on the board), owns the
// session with the room server, keeps the seat in the store as it changes (so a reload
// or a restart resumes it) and hands the server's news to whoever shows them: the
// screens read the room each frame; the board takes the events in order.
//
// Engine thread only. Made on demand by of(); the network facility must be installed
// (every back end installs one), else requests fail with a message.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "online/online_session.h"
#include "platform/core/component.h"
#include "platform/reflect/type_info.h"

namespace platform {
struct Services;
class SceneGraph;
}  // namespace platform

namespace online {

inline constexpr const char* kOnlinePlayObject = "Online Play";

// The server online play connects to: the app's fixed one (the page's own, --server),
// else the stored setting, else the app's default, else kLocalServer.
std::string serverUrlOf(platform::Services& services);

class OnlinePlay : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    // The live client, made with its object when there is none.
    static OnlinePlay& of(platform::Services& services);
    // The live client, or nullptr (no online play this run).
    static OnlinePlay* find(platform::SceneGraph& graph);

    void update() override;

    // The server this client connects to: the app's default, else the stored setting,
    // else kLocalServer.
    std::string serverUrl() const;
    // The session; made at the first request.
    OnlineSession& session();
    // The session for a new request (create, join, watch): made afresh on serverUrl()
    // when the server setting has changed since the session was made.
    OnlineSession& sessionForRequest();
    bool hasSession() const { return session_ != nullptr; }
    // The seat stored by an earlier run that could be taken again, or nothing.
    std::optional<struct SeatRecord> storedSeat() const;
    // Takes the stored seat again (Resume match online).
    bool resumeStored();
    // Leaves the room and forgets the seat.
    void leaveRoom();

    // The events for the board, in order, since it last took them; a Caught happening
    // says to put the board where the room view says.
    std::deque<Happening> takeBoardHappenings();
    // Whether the board has taken what it was given: it has applied every event up to
    // the room view's last one (what is stored as the seat's last event seen).
    void boardShowed(std::uint64_t lastEvent);

  private:
    void keepSeat();
    std::unique_ptr<OnlineSession> makeSession(const std::string& url) const;
    platform::Services* s_ = nullptr;
    std::unique_ptr<OnlineSession> session_;
    std::deque<Happening> forBoard_;
    std::string storedToken_;
    std::uint64_t storedEvent_ = 0;
};

}  // namespace online
