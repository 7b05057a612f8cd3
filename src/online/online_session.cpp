/*
 * Runs one connection at a time as a state machine stepped by update(). A request only notes its
 * intent and sets connectNow_; the next update() opens the link, sends the hello with the request
 * behind it, and from then on passes received texts through onText() to the room view. Happenings
 * wait in order until takeHappenings() collects them. Intent::None stops all of this, and a
 * refused request or a leave ends there, while an ordinary loss keeps the intent and reconnects
 * with what the room view still holds.
 */
#include "online/online_session.h"

#include <algorithm>
#include <limits>

#include "protocol/decode.h"
#include "protocol/encode.h"

namespace online {

using namespace protocol;
using Kind = platform::LinkEvent::Kind;

OnlineSession::OnlineSession(platform::Network& network, std::string url)
    : network_(network), url_(std::move(url)) {}

void OnlineSession::request(Intent intent) {
    intent_ = intent;
    lastError_.reset();
    // Until a welcome sets this again, a lost link ends as Unreachable instead of being retried.
    everOnline_ = false;
    // A new request starts on a new connection: the server binds one room to a link.
    link_.reset();
    welcomed_ = false;
    retryDelay_ = kFirstRetrySeconds;
    connectNow_ = true;
    setStatus(LinkStatus::Connecting);
}

void OnlineSession::create(Create c) {
    room_ = RoomView();
    create_ = std::move(c);
    request(Intent::Create);
}

void OnlineSession::join(std::string code, std::string name, int avatar) {
    room_ = RoomView();
    join_ = Join{std::move(code), std::move(name), avatar};
    request(Intent::Join);
}

void OnlineSession::watch(std::string code) {
    room_ = RoomView();
    watchCode_ = std::move(code);
    request(Intent::Watch);
}

void OnlineSession::resume(std::string code, std::string token, std::uint64_t lastEvent) {
    room_ = RoomView();
    // A Welcome made here puts the code and token into the fresh room view, so connect() finds a
    // token and claims the seat in its hello.
    room_.apply({0, Welcome{std::move(code), std::nullopt, std::move(token), false}}, now_);
    room_.assumeSeen(lastEvent);
    request(Intent::Resume);
}

void OnlineSession::retry() {
    if (status_ != LinkStatus::Unreachable) return;
    // The intent and its stored arguments outlive Unreachable, so the next update() repeats the
    // same request.
    connectNow_ = true;
    setStatus(LinkStatus::Connecting);
}

void OnlineSession::dropLink(double until) {
    if (!link_ || intent_ == Intent::None) return;
    link_->close();
    link_.reset();
    welcomed_ = false;
    linkProblem_ = "the link was cut";
    // Only the time of the next try is set; retryDelay_ stays, so a deliberate cut does not
    // lengthen later waits.
    retryAt_ = until;
    setStatus(LinkStatus::Reconnecting);
}

void OnlineSession::start() {
    send(Start{});
}
void OnlineSession::roll() {
    send(Roll{});
}
void OnlineSession::move(int piece) {
    send(Move{piece});
}
void OnlineSession::emote(int e) {
    send(Emote{e});
}

void OnlineSession::leave() {
    // Must go out before the close below; without a welcome send() drops it.
    send(Leave{});
    if (link_) link_->close();
    intent_ = Intent::None;
    setStatus(LinkStatus::Idle);
}

void OnlineSession::send(ClientBody body) {
    if (!link_ || !welcomed_) return;  // nothing is sent for a room not joined
    link_->send(encode(ClientMessage{room_.lastEvent(), std::move(body)}));
    ++framesSent_;
}

void OnlineSession::setStatus(LinkStatus s) {
    // Setting the same status again queues no happening.
    if (s == status_) return;
    status_ = s;
    Happening h;
    h.kind = Happening::Kind::Status;
    happenings_.push_back(std::move(h));
}

std::deque<Happening> OnlineSession::takeHappenings() {
    std::deque<Happening> out;
    out.swap(happenings_);
    return out;
}

void OnlineSession::connect(double now) {
    connectNow_ = false;
    retryAt_ = std::numeric_limits<double>::infinity();  // until this link is lost too
    welcomed_ = false;
    lastHeard_ = now;
    // Counted from the opening, so the first ping goes out 15 seconds later at the earliest, and
    // only once welcomed.
    lastPing_ = now;
    link_ = network_.open(url_);
    // The first messages go out once the link is open; the server reads them in order.
    const bool resuming = room_.token().has_value();
    const std::uint64_t seen = room_.lastEvent();
    Hello hello;
    // A watcher claims no seat: its hello carries no token, and its Watch follows below.
    if (resuming && intent_ != Intent::Watch) hello.token = room_.token();
    link_->send(encode(ClientMessage{seen, hello}));
    // Once a welcome has brought a token, a reconnect claims that seat; repeating the create or
    // join would ask for another one.
    if (!resuming) {
        if (intent_ == Intent::Create) link_->send(encode(ClientMessage{0, create_}));
        if (intent_ == Intent::Join) link_->send(encode(ClientMessage{0, join_}));
    }
    if (intent_ == Intent::Watch) link_->send(encode(ClientMessage{seen, Watch{watchCode_}}));
    framesSent_ += 2;
}

void OnlineSession::onLost(int code, const std::string& why, double now) {
    link_.reset();
    welcomed_ = false;
    linkProblem_ = why.empty() ? "the connection closed" : why;
    // Another connection took the seat (a second window), or the server closed for good
    // reason: trying again would only repeat it.
    if (code == 4000) linkProblem_ = "This seat is now played from another window.";
    // Clearing the intent leads to Idle just below and keeps update() from connecting again. In
    // the WebSocket standard 1002 is a protocol error and 1008 a policy violation.
    if (code == 4000 || code == 1002 || code == 1008) intent_ = Intent::None;
    if (intent_ == Intent::None) {
        setStatus(LinkStatus::Idle);
        return;
    }
    if (!everOnline_) {
        setStatus(LinkStatus::Unreachable);
        return;
    }
    retryAt_ = now + retryDelay_;
    // The wait is used before it is doubled: successive losses without a welcome wait 0.5, 1, 2,
    // 4, 8 and then 15 seconds, as 16 is capped. A welcome starts again at 0.5.
    retryDelay_ = std::min(retryDelay_ * 2, kLongestRetrySeconds);
    setStatus(LinkStatus::Reconnecting);
}

void OnlineSession::onText(const std::string& text, double now) {
    // Any text counts as a sign of life, even one that cannot be decoded.
    lastHeard_ = now;
    auto decoded = decodeServer(text);
    if (!decoded.message) {
        linkProblem_ = "the server sent what this game cannot read: " + decoded.error;
        return;  // one bad frame costs nothing else
    }
    const ServerMessage& m = *decoded.message;
    if (const auto* r = std::get_if<Redirect>(&m.body)) {
        url_ = r->url;
        link_.reset();
        // The next update() connects to the new address, which stays in url_ for later reconnects
        // too.
        connectNow_ = true;
        return;
    }
    if (const auto* e = std::get_if<Error>(&m.body)) {
        lastError_ = *e;
        // A request the server refused ends it: nothing to reconnect to.
        const bool ends = e->code == ErrorCode::UnknownRoom || e->code == ErrorCode::RoomFull ||
                          e->code == ErrorCode::Started || e->code == ErrorCode::Expired ||
                          e->code == ErrorCode::BadToken || e->code == ErrorCode::Version ||
                          e->code == ErrorCode::BadRoom || e->code == ErrorCode::Busy ||
                          e->code == ErrorCode::TooManyJoins;
        // The same codes after a welcome are only noted in lastError_ and leave the link up.
        // Either way the message still goes on to apply() below.
        if (ends && !welcomed_) {
            intent_ = Intent::None;
            link_.reset();
            setStatus(LinkStatus::Idle);
        }
    }
    if (std::holds_alternative<Welcome>(m.body)) {
        welcomed_ = true;
        everOnline_ = true;
        retryDelay_ = kFirstRetrySeconds;
        linkProblem_.clear();
        setStatus(LinkStatus::Online);
    }
    const auto applied = room_.apply(m, now);
    // An event already applied, such as one sent again after a reconnect, is not queued a second
    // time.
    if (applied == RoomView::Applied::Seen) return;
    if (applied == RoomView::Applied::Gap) {
        // An event went missing: resume from the last one applied.
        link_.reset();
        // A gap leaves the room's last event as it was: with 7 applied and 9 arriving, the new
        // hello carries 7.
        connectNow_ = true;
        return;
    }
    Happening h;
    h.kind = std::holds_alternative<Snapshot>(m.body) ? Happening::Kind::Caught
                                                      : Happening::Kind::Message;
    h.message = m;
    happenings_.push_back(std::move(h));
}

void OnlineSession::update(double now) {
    now_ = now;
    if (intent_ == Intent::None) return;
    if (connectNow_ || (status_ == LinkStatus::Reconnecting && now >= retryAt_)) connect(now);
    if (!link_) return;
    for (auto& e : link_->take()) {
        if (!link_) break;  // a redirect or a gap dropped it
        if (e.kind == Kind::Text) onText(e.text, now);
        if (e.kind == Kind::Closed) {
            onLost(e.closeCode, e.text, now);
            return;
        }
    }
    if (!link_ || !welcomed_) return;
    if (now - lastHeard_ > kSilenceSeconds) {
        // 1006 is not one of the final codes in onLost(), so silence leads to a reconnect.
        onLost(1006, "the server went silent", now);
        return;
    }
    if (now - lastPing_ >= kPingSeconds) {
        lastPing_ = now;
        link_->send(encode(ClientMessage{room_.lastEvent(), Ping{}}));
        ++framesSent_;
    }
}

}  // namespace online
