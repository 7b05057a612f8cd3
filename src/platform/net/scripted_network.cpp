/*
 * Plays both ends of a WebSocket link in memory. The link and the test share one ScriptedPeer:
 * accept, deliver and drop queue events in it, and the link's take() hands them to the game. The
 * peer's state changes at once, the link's only when take() passes the event on, so the two can
 * differ in between.
 */
#include "platform/net/scripted_network.h"

namespace platform {

using State = WebSocketLink::State;

void ScriptedPeer::accept() {
    if (peerState_ != State::Connecting) return;
    peerState_ = State::Open;
    pending_.push_back(LinkEvent::opened());
    // Frames held while connecting go out first, ahead of what send() appends once the peer is
    // open.
    for (auto& text : waiting_) sent_.push_back(std::move(text));
    waiting_.clear();
}

void ScriptedPeer::deliver(std::string text) {
    if (peerState_ != State::Open) return;
    pending_.push_back(LinkEvent::frame(std::move(text)));
}

void ScriptedPeer::drop(int code, std::string why) {
    if (peerState_ == State::Closed) return;
    peerState_ = State::Closed;
    waiting_.clear();
    pending_.push_back(LinkEvent::closed(code, std::move(why)));
}

std::vector<std::string> ScriptedPeer::takeSent() {
    std::vector<std::string> out;
    out.swap(sent_);
    return out;
}

// The game's end of a scripted link.
class ScriptedLink : public WebSocketLink {
  public:
    explicit ScriptedLink(std::shared_ptr<ScriptedPeer> peer) : peer_(std::move(peer)) {}
    ~ScriptedLink() override {
        // No Closed event is queued here, since no link is left to take it. The closed state makes
        // later accept, deliver and drop calls do nothing.
        peer_->linkAlive_ = false;
        if (peer_->peerState_ != State::Closed) {
            peer_->closedByGame_ = true;
            peer_->peerState_ = State::Closed;
        }
    }

    State state() const override { return state_; }
    void send(std::string text) override {
        // Goes by the peer's state, not state_: after accept() a frame counts as sent even before
        // take() has reported Opened.
        if (peer_->peerState_ == State::Open)
            peer_->sent_.push_back(std::move(text));
        else if (peer_->peerState_ == State::Connecting)
            peer_->waiting_.push_back(std::move(text));
    }
    void close() override {
        // A link the peer dropped first keeps closedByGame_ false.
        if (peer_->peerState_ == State::Closed) return;
        peer_->closedByGame_ = true;
        peer_->drop(1000, "");
    }
    std::vector<LinkEvent> take() override {
        std::vector<LinkEvent> out(peer_->pending_.begin(), peer_->pending_.end());
        peer_->pending_.clear();
        for (const auto& e : out) {
            if (e.kind == LinkEvent::Kind::Opened) state_ = State::Open;
            if (e.kind == LinkEvent::Kind::Closed) state_ = State::Closed;
        }
        return out;
    }

  private:
    std::shared_ptr<ScriptedPeer> peer_;
    State state_ = State::Connecting;
};

std::unique_ptr<WebSocketLink> ScriptedNetwork::open(const std::string& url) {
    auto peer = std::make_shared<ScriptedPeer>(url);
    peers_.push_back(peer);
    // The link still starts as Connecting; its first take() returns the Closed event.
    if (unreachable_) peer->drop(1006, "the server could not be reached");
    return std::make_unique<ScriptedLink>(peer);
}

}  // namespace platform
