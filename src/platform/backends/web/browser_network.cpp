/*
 * Turns the page's WebSockets into links that the game polls. Browser callbacks run between frames
 * and append events to a link's inbox; take() empties the inbox and derives the reported state
 * from those same events, so the game learns of a change together with the event behind it. The
 * open and closed flags follow the socket itself and may run ahead of state(). The rest reads the
 * page's address through strings allocated in JavaScript and freed here.
 */
#include "platform/backends/web/browser_network.h"

#include <emscripten/emscripten.h>
#include <emscripten/websocket.h>

#include <cstdlib>
#include <deque>
#include <string>

// Strings from the page, handed over in memory the game frees (the loader's own exports).
// The bodies are C tokens to the preprocessor (and to clang-format): no "===" in them.
EM_JS(char*, ludo_page_server_url, (), {
    var l = window.location;
    var s = (l.protocol == "https:" ? "wss://" : "ws://") + l.host + "/ws";
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

// lengthBytesUTF8 leaves out the terminating zero, hence the extra byte: "K7QX2M" takes 7. An
// absent name and an empty value both come back as "".
EM_JS(char*, ludo_page_query_value, (const char* name), {
    var v = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    var s = v == null ? "" : v;
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});

namespace platform::web {

namespace {

using State = WebSocketLink::State;

// The page's side of one link. The browser's callbacks reach it through its address, so
// it stays put (owned by the link, never moved); the socket is deleted before it goes,
// after which no callback comes.
class BrowserLink : public WebSocketLink {
  public:
    // A link that cannot be opened is still made: the failure waits in the inbox as a closed
    // event, so the caller meets it in take() like any later close.
    explicit BrowserLink(const std::string& url) {
        if (url.rfind("ws://", 0) != 0 && url.rfind("wss://", 0) != 0) {
            inbox_.push_back(
                LinkEvent::closed(1006, "\"" + url + "\" is not a ws:// or wss:// address"));
            return;
        }
        EmscriptenWebSocketCreateAttributes attributes;
        emscripten_websocket_init_create_attributes(&attributes);
        attributes.url = url.c_str();
        attributes.createOnMainThread = EM_TRUE;
        const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
        // Zero or a negative number is an error, not a handle. socket_ then stays 0, which close()
        // and release() read as "no socket".
        if (socket <= 0) {
            inbox_.push_back(LinkEvent::closed(1006, "the browser could not open " + url));
            return;
        }
        socket_ = socket;
        // Registering after the socket is made loses no event: the browser delivers them only once
        // this code has returned to its event loop.
        emscripten_websocket_set_onopen_callback(socket_, this, onOpen);
        emscripten_websocket_set_onmessage_callback(socket_, this, onMessage);
        emscripten_websocket_set_onclose_callback(socket_, this, onClose);
    }
    ~BrowserLink() override { release(); }
    BrowserLink(const BrowserLink&) = delete;
    BrowserLink& operator=(const BrowserLink&) = delete;

    State state() const override { return state_; }
    // Text sent before the open callback is queued, and text sent after the close is dropped
    // silently. It goes out as a C string, so it must hold no zero byte.
    void send(std::string text) override {
        if (closed_) return;
        if (!open_) {
            waiting_.push_back(std::move(text));
            return;
        }
        emscripten_websocket_send_utf8_text(socket_, text.c_str());
    }
    // Only starts the closing. The link counts as closed when onClose runs, so take() may still
    // return frames until then.
    void close() override {
        if (closed_ || socket_ <= 0) return;
        emscripten_websocket_close(socket_, 1000, "");
    }
    std::vector<LinkEvent> take() override {
        std::vector<LinkEvent> out(inbox_.begin(), inbox_.end());
        inbox_.clear();
        state_ = stateAfter(state_, out);
        return out;
    }

  private:
    // The callbacks hold a bare pointer to this link, so they are unhooked before the socket is
    // closed and deleted. Clearing socket_ makes a second call do nothing.
    void release() {
        if (socket_ <= 0) return;
        emscripten_websocket_set_onopen_callback(socket_, nullptr, nullptr);
        emscripten_websocket_set_onmessage_callback(socket_, nullptr, nullptr);
        emscripten_websocket_set_onclose_callback(socket_, nullptr, nullptr);
        if (!closed_) emscripten_websocket_close(socket_, 1000, "");
        emscripten_websocket_delete(socket_);
        socket_ = 0;
    }
    static EM_BOOL onOpen(int, const EmscriptenWebSocketOpenEvent*, void* self) {
        auto* link = static_cast<BrowserLink*>(self);
        link->open_ = true;
        link->inbox_.push_back(LinkEvent::opened());
        // Flushed in the order sent. Everything here shares one thread, so no later send() can
        // slip in ahead of the queue.
        for (auto& text : link->waiting_)
            emscripten_websocket_send_utf8_text(link->socket_, text.c_str());
        link->waiting_.clear();
        return EM_TRUE;
    }
    // "hi" arrives as 3 bytes and 2 are kept; an empty text arrives as 1 byte and still gives an
    // empty frame.
    static EM_BOOL onMessage(int, const EmscriptenWebSocketMessageEvent* e, void* self) {
        auto* link = static_cast<BrowserLink*>(self);
        // A text frame's bytes end with a terminating zero; binary frames are not ours.
        if (e->isText && e->numBytes > 0)
            link->inbox_.push_back(LinkEvent::frame(
                std::string(reinterpret_cast<const char*>(e->data), e->numBytes - 1)));
        return EM_TRUE;
    }
    static EM_BOOL onClose(int, const EmscriptenWebSocketCloseEvent* e, void* self) {
        auto* link = static_cast<BrowserLink*>(self);
        // The first close wins, so the inbox gets at most one closed event from the browser.
        if (link->closed_) return EM_TRUE;
        link->closed_ = true;
        link->waiting_.clear();
        std::string why = e->reason;
        // The browser's own reason is preferred; a clean close without one is passed on with an
        // empty reason.
        if (why.empty() && !e->wasClean) why = "connection lost";
        link->inbox_.push_back(LinkEvent::closed(e->code, why));
        return EM_TRUE;
    }

    EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
    std::deque<LinkEvent> inbox_;
    std::deque<std::string> waiting_;
    State state_ = State::Connecting;
    // Neither flag is ever cleared: a link serves one connection, and connecting again takes a new
    // link.
    bool open_ = false, closed_ = false;
};

class BrowserNetwork : public Network {
  public:
    std::unique_ptr<WebSocketLink> open(const std::string& url) override {
        return std::make_unique<BrowserLink>(url);
    }
};

// A string the page made, copied and freed.
std::string taken(char* text) {
    // The copy has to come before the free. A null pointer gives "", and free accepts null.
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

std::shared_ptr<Network> browserNetwork() {
    return std::make_shared<BrowserNetwork>();
}

std::string pageServerUrl() {
    return taken(ludo_page_server_url());
}

std::string pageQueryValue(const std::string& name) {
    return taken(ludo_page_query_value(name.c_str()));
}

}  // namespace platform::web
