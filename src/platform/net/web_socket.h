// A WebSocket text connection, as the engine layer offers it: open a URL, send text
// frames, and read what arrived (frames, the link opening or closing) once a frame. The
// back end behind it may run the socket on a thread of its own (desktop), in the
// browser's event loop (web) or from a script (tests); the game sees only this.
//
// Threading: every call is made on the engine's thread. Nothing reaches the game from
// another thread: what arrived waits in the link until `take()` hands it over, in the
// order it arrived.
//
// Lifetime: the caller owns the link. Destroying it closes the connection (without
// waiting for the peer) and drops what had not been taken; the back end's thread, if
// any, never touches the link object after that.
//
// Use: auto link = services().facilities.get<platform::Network>().open("ws://host:1234/ws");
//      ... each frame: for (auto& e : link->take()) ...; link->send(text);
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// What a link reports, in order: Opened once when the handshake is done, Text for each
// text frame received, Closed once at the end (the peer closed, the connection failed or
// could not be made, or close() was called). Nothing follows Closed.
struct LinkEvent {
    enum class Kind { Opened, Text, Closed };
    Kind kind = Kind::Text;
    std::string text;   // Text: the frame; Closed: why, in words ("" for a clean close)
    int closeCode = 0;  // Closed: the WebSocket close code, or 1006 when there was none

    static LinkEvent opened() { return {Kind::Opened, {}, 0}; }
    static LinkEvent frame(std::string text) { return {Kind::Text, std::move(text), 0}; }
    static LinkEvent closed(int code, std::string why) {
        return {Kind::Closed, std::move(why), code};
    }
};

class WebSocketLink {
  public:
    enum class State { Connecting, Open, Closed };

    virtual ~WebSocketLink() = default;

    // The link's state as of the last take(): it changes only there, so a frame's code
    // sees one state throughout.
    virtual State state() const = 0;
    // Queues a text frame. Sent in order once the link is open; frames sent while it is
    // connecting wait for it; after Closed they are dropped. Never throws, never blocks.
    virtual void send(std::string text) = 0;
    // Starts a clean close (code 1000). A Closed event follows. Never blocks.
    virtual void close() = 0;
    // Everything that arrived since the last call, in order.
    virtual std::vector<LinkEvent> take() = 0;
};

// The state a link reaches from `state` through `events`, as take() reports them: an
// Opened event opens a connecting link, a Closed event closes it for good. Back ends
// call it on what take() returns, so every one keeps state() the same way.
inline WebSocketLink::State stateAfter(WebSocketLink::State state,
                                       const std::vector<LinkEvent>& events) {
    for (const auto& e : events) {
        if (e.kind == LinkEvent::Kind::Opened && state == WebSocketLink::State::Connecting)
            state = WebSocketLink::State::Open;
        if (e.kind == LinkEvent::Kind::Closed) state = WebSocketLink::State::Closed;
    }
    return state;
}

// The facility: opens links. Installed by the back end
// (services().facilities.get<platform::Network>()); absent where a run has no network.
class Network {
  public:
    virtual ~Network() = default;
    // Starts connecting to a ws:// (or, where the back end can, wss://) URL and returns at
    // once. A URL the back end cannot use gives a link whose first event is Closed with
    // the reason; never throws for a bad URL.
    virtual std::unique_ptr<WebSocketLink> open(const std::string& url) = 0;
};

}  // namespace platform
