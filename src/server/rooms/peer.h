// A client's link as the rooms see it: something to send frames to and to close. The
// network layer implements it for each WebSocket connection; tests implement it to
// record what a client would receive. Owned by the network layer (shared_ptr); the
// room host keeps weak references, so a frame for a link that is gone is dropped.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace server {

class Peer {
  public:
    virtual ~Peer() = default;
    // Queues one text frame. The text is shared by every receiver of a broadcast.
    virtual void send(std::shared_ptr<const std::string> text) = 0;
    // Closes the link with a WebSocket close code after the frames already queued.
    virtual void close(int code, std::string_view reason) = 0;
    // The client's address (what the per-address limits count).
    virtual const std::string& address() const = 0;
};

}  // namespace server
