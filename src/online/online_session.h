// One client's conversation with the room server: the link, hello (with the seat's token
// and the last event seen, to resume), the player's requests, heartbeats, and reconnecting
// with backoff after a lost link (a phone's sleep, a tab in the background, a network
// change, the server restarted). What the server says is applied to the RoomView and
// queued as happenings for the screens and the board.
//
// Threading: the engine's thread only; update() once a frame with the game clock's time.
// Lifetime: owns its link; the Network must outlive it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "online/room_view.h"
#include "platform/net/web_socket.h"
#include "protocol/messages.h"

namespace online {

// Seconds between a client's pings, and of silence after which the link counts as lost.
inline constexpr double kPingSeconds = 15;
inline constexpr double kSilenceSeconds = 30;
// Waits before the reconnects after a lost link: doubled from the first up to the last.
inline constexpr double kFirstRetrySeconds = 0.5;
inline constexpr double kLongestRetrySeconds = 15;

enum class LinkStatus {
    Idle,          // nothing asked yet, or left
    Connecting,    // the first connection of a request
    Online,        // connected and welcomed
    Reconnecting,  // the link was lost; the next try comes at retryAt()
    Unreachable,   // the first connection failed: the player may retry()
};

// One thing the server said or the link did, in order, for whoever shows it.
struct Happening {
    enum class Kind { Message, Caught, Status };
    Kind kind = Kind::Message;
    protocol::ServerMessage message;  // Message: a new event or message
    // Caught: the board must be put where the room view says at once (a snapshot or a
    // resume that skipped animations); Status: the link's status changed.
};

class OnlineSession {
  public:
    OnlineSession(platform::Network& network, std::string url);

    // The player's requests. Each starts a connection when none is up; a create, join or
    // watch replaces what the session did before.
    void create(protocol::Create c);
    void join(std::string code, std::string name, int avatar);
    void watch(std::string code);
    // Takes a seat again with its token (after a restart or a reload); `lastEvent` is the
    // last event the board had applied (0: none, a snapshot comes).
    void resume(std::string code, std::string token, std::uint64_t lastEvent);
    void start();
    void roll();
    void move(int piece);
    void emote(int emote);
    // Leaves the room (the server frees the seat or lets the computer play it) and closes.
    void leave();
    // After Unreachable: try again now.
    void retry();
    // Loses the link as a phone's sleep would, and tries again no sooner than game-clock
    // time `until` (the runner's `online cut`); nothing when no link is up.
    void dropLink(double until);

    void update(double now);

    LinkStatus status() const { return status_; }
    double retryAt() const { return retryAt_; }
    // Why the link is down, in words ("" while it is up).
    const std::string& linkProblem() const { return linkProblem_; }
    // The last refusal from the server (join a full room...), cleared by the next request.
    const std::optional<protocol::Error>& lastError() const { return lastError_; }
    const RoomView& room() const { return room_; }
    const std::string& url() const { return url_; }
    std::deque<Happening> takeHappenings();
    // Frames sent and refusals logged, for the runner's dump.
    std::uint64_t framesSent() const { return framesSent_; }

  private:
    enum class Intent { None, Create, Join, Watch, Resume };
    void connect(double now);
    void onOpened();
    void onText(const std::string& text, double now);
    void onLost(int closeCode, const std::string& why, double now);
    void send(protocol::ClientBody body);
    void setStatus(LinkStatus s);
    void request(Intent intent);

    platform::Network& network_;
    std::string url_;
    std::unique_ptr<platform::WebSocketLink> link_;
    RoomView room_;
    Intent intent_ = Intent::None;
    protocol::Create create_;
    protocol::Join join_;
    std::string watchCode_;
    LinkStatus status_ = LinkStatus::Idle;
    bool welcomed_ = false;
    bool everOnline_ = false;  // this request's link was up once: keep reconnecting
    bool connectNow_ = false;
    double now_ = 0;
    double retryAt_ = 0;
    double retryDelay_ = kFirstRetrySeconds;
    double lastHeard_ = 0;
    double lastPing_ = 0;
    std::string linkProblem_;
    std::optional<protocol::Error> lastError_;
    std::deque<Happening> happenings_;
    std::uint64_t framesSent_ = 0;
};

}  // namespace online
