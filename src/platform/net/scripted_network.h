// A Network with no sockets, for tests: every link it opens is a ScriptedPeer that the
// test plays the server's side of (accept, deliver frames, drop), and reads what the
// game sent. Engine thread only, like the links.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/web_socket.h"

namespace platform {

// The far end of one scripted link. Lives as long as the network or the link, whichever
// is longer (shared).
class ScriptedPeer {
  public:
    explicit ScriptedPeer(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    // The handshake succeeds: the link reports Opened at its next take().
    void accept();
    // A text frame from the server.
    void deliver(std::string text);
    // The connection ends (1006: it was lost; 1000: the server closed it).
    void drop(int code = 1006, std::string why = "connection lost");
    // Frames the game sent while the link was open, oldest first; takeSent() empties it.
    std::vector<std::string> takeSent();
    bool closedByGame() const { return closedByGame_; }
    bool linkAlive() const { return linkAlive_; }

  private:
    friend class ScriptedLink;
    std::string url_;
    std::deque<LinkEvent> pending_;
    std::vector<std::string> sent_;
    std::vector<std::string> waiting_;  // sent while connecting
    WebSocketLink::State peerState_ = WebSocketLink::State::Connecting;
    bool closedByGame_ = false;
    bool linkAlive_ = true;
};

class ScriptedNetwork : public Network {
  public:
    std::unique_ptr<WebSocketLink> open(const std::string& url) override;
    // Every link opened, oldest first.
    const std::vector<std::shared_ptr<ScriptedPeer>>& peers() const { return peers_; }
    // The newest link's peer; nullptr before any.
    ScriptedPeer* last() const { return peers_.empty() ? nullptr : peers_.back().get(); }
    // When set, links are refused as soon as they are opened (a server that cannot be
    // reached).
    void setUnreachable(bool on) { unreachable_ = on; }

  private:
    std::vector<std::shared_ptr<ScriptedPeer>> peers_;
    bool unreachable_ = false;
};

}  // namespace platform
