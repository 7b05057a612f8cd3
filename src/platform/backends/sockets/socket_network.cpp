#include "platform/backends/sockets/socket_network.h"

#include <utility>  // before asio's awaitable header on older GCCs

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/net/web_socket_url.h"

namespace platform::sockets {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using State = WebSocketLink::State;

// The io_context and its thread, shared by the network and its links so that it lives
// while any of them does. Destroyed on the engine thread (the last owner is the network
// or a link), never on its own thread.
class Loop {
  public:
    ~Loop() {
        work_.reset();
        // Makes run() return without waiting for open connections; the join would otherwise last
        // as long as they do. Handlers still queued are dropped with the context.
        context_.stop();
        if (thread_.joinable()) thread_.join();
    }
    asio::io_context& context() {
        // The thread starts with the first use. The check has no lock, so calls must all come from
        // the engine thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { context_.run(); });
        return context_;
    }

  private:
    asio::io_context context_{1};
    // Keeps run() from returning while no connection has work pending.
    asio::executor_work_guard<asio::io_context::executor_type> work_ =
        asio::make_work_guard(context_);
    std::thread thread_;
};

// One connection's socket side. Its socket and queue of frames to send belong to the
// loop's thread; `inbox_` is what both threads share, under `mutex_`.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(asio::io_context& io, WebSocketUrl url) : url_(std::move(url)), ws_(io) {}

    // The coroutine holds a shared_ptr to its session, which keeps the session alive until run()
    // ends, even after the link is gone.
    void start() { asio::co_spawn(ws_.get_executor(), run(shared_from_this()), asio::detached); }
    // Loop thread: queue a frame (sent once open, in order).
    void queue(std::string text) {
        if (finished_ || closing_) return;
        outbox_.push_back(std::move(text));
        // A frame stays in the queue while it is written, so a size of 1 means no write is under
        // way. With more, the running write's handler takes the next.
        if (open_ && outbox_.size() == 1) writeNext();
    }
    // Loop thread: a clean close once what was queued is sent.
    void closeCleanly() {
        if (finished_ || closing_) return;
        closing_ = true;
        // Not connected yet, so there is no one to say goodbye to: the close is reported here, and
        // run() leaves silently once it sees finished_.
        if (!open_) {
            abandon();
            report(LinkEvent::closed(1000, ""));
        } else if (outbox_.empty()) {
            sendClose();
        }
    }
    // Loop thread: the link is gone; stop at once.
    void abandon() {
        finished_ = true;
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }
    // Engine thread.
    std::vector<LinkEvent> take() {
        std::lock_guard lock(mutex_);
        std::vector<LinkEvent> out(inbox_.begin(), inbox_.end());
        inbox_.clear();
        return out;
    }

  private:
    void report(LinkEvent e) {
        std::lock_guard lock(mutex_);
        // Closed is the last event an inbox receives; later ones are dropped.
        if (reportedClosed_) return;
        if (e.kind == LinkEvent::Kind::Closed) reportedClosed_ = true;
        inbox_.push_back(std::move(e));
    }

    static asio::awaitable<void> run(std::shared_ptr<Session> self) {
        beast::error_code ec;
        auto& ws = self->ws_;
        // Failures land in `ec` instead of being thrown. Each step below also checks finished_,
        // since the link may be closed or dropped during any wait.
        auto on = asio::redirect_error(asio::use_awaitable, ec);
        tcp::resolver resolver(ws.get_executor());
        const auto found = co_await resolver.async_resolve(self->url_.host, self->url_.port, on);
        if (!ec && !self->finished_) {
            beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(10));
            co_await beast::get_lowest_layer(ws).async_connect(found, on);
        }
        if (!ec && !self->finished_) {
            // The ten seconds cover the connect only; from here the WebSocket stream's own
            // timeouts apply, and the two must not run together.
            beast::get_lowest_layer(ws).expires_never();
            ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
            // A message over 1 MiB (1048576 bytes) fails the read, which ends the link with 1006.
            ws.read_message_max(1 << 20);
            // Only an IPv6 address has a colon in it, and the Host header needs it bracketed to
            // set off the port: "::1" and "8080" give "[::1]:8080".
            const bool v6 = self->url_.host.find(':') != std::string::npos;
            const std::string host =
                (v6 ? "[" + self->url_.host + "]" : self->url_.host) + ":" + self->url_.port;
            co_await ws.async_handshake(host, self->url_.target, on);
        }
        if (self->finished_) co_return;
        if (ec) {
            self->finished_ = true;
            self->report(LinkEvent::closed(1006, "could not connect to " + self->url_.host + ":" +
                                                     self->url_.port + ": " + ec.message()));
            co_return;
        }
        ws.text(true);
        // From here to the first write nothing is awaited, so no queue() call can come between and
        // start a second write.
        self->open_ = true;
        self->report(LinkEvent::opened());
        if (self->closing_)
            self->sendClose();
        else if (!self->outbox_.empty())
            self->writeNext();
        beast::flat_buffer buffer;
        while (!self->finished_) {
            // Reading also answers the peer's pings and close frames, so it has to go on even when
            // no message is expected.
            co_await ws.async_read(buffer, on);
            if (ec) break;
            if (ws.got_text())
                self->report(LinkEvent::frame(beast::buffers_to_string(buffer.data())));
            // Binary messages are dropped here too. Without this the next message would be
            // appended to the last one.
            buffer.consume(buffer.size());
        }
        self->finished_ = true;
        if (self->closing_)  // our own close: however the socket ended, it was asked for
            self->report(LinkEvent::closed(1000, ""));
        else if (ec == websocket::error::closed)
            self->report(LinkEvent::closed(
                ws.reason().code,
                std::string(ws.reason().reason.data(), ws.reason().reason.size())));
        else
            self->report(LinkEvent::closed(1006, "connection lost: " + ec.message()));
    }

    void writeNext() {
        // The buffer only points at the string, so the frame must stay at the front until the
        // handler runs; adding to the back of a deque leaves it in place.
        ws_.async_write(asio::buffer(outbox_.front()),
                        [self = shared_from_this()](beast::error_code ec, size_t) {
                            if (ec || self->finished_) return;  // the read loop reports it
                            self->outbox_.pop_front();
                            if (!self->outbox_.empty())
                                self->writeNext();
                            else if (self->closing_)
                                self->sendClose();
                        });
    }
    void sendClose() {
        ws_.async_close(websocket::close_code::normal,
                        [self = shared_from_this()](beast::error_code) {
                            // The read loop ends with `closed` once the peer answers.
                        });
    }

    WebSocketUrl url_;
    websocket::stream<beast::tcp_stream> ws_;
    std::deque<std::string> outbox_;
    bool open_ = false, closing_ = false, finished_ = false;
    std::mutex mutex_;
    std::deque<LinkEvent> inbox_;
    bool reportedClosed_ = false;
};

// The engine's end of a link.
class SocketLink : public WebSocketLink {
  public:
    SocketLink(std::shared_ptr<Loop> loop, std::shared_ptr<Session> session)
        : loop_(std::move(loop)), session_(std::move(session)) {}
    // A link that never connects: its one event says why.
    explicit SocketLink(std::string why) : refusal_(std::move(why)) {}
    ~SocketLink() override {
        // The handler's own copy keeps the session alive until it runs. A refused link has neither
        // session nor loop.
        if (session_) asio::post(loop_->context(), [s = session_] { s->abandon(); });
    }

    State state() const override { return state_; }
    void send(std::string text) override {
        // state_ is as of the last take(), so a frame may still be posted to a session that has
        // ended; queue() drops it there.
        if (state_ == State::Closed || !session_) return;
        asio::post(loop_->context(),
                   [s = session_, t = std::move(text)]() mutable { s->queue(std::move(t)); });
    }
    void close() override {
        if (state_ == State::Closed || !session_) return;
        asio::post(loop_->context(), [s = session_] { s->closeCleanly(); });
    }
    std::vector<LinkEvent> take() override {
        std::vector<LinkEvent> out;
        if (session_) {
            out = session_->take();
        } else if (state_ != State::Closed) {
            out.push_back(LinkEvent::closed(1006, refusal_));
        }
        state_ = stateAfter(state_, out);
        return out;
    }

  private:
    // Declared before session_ so that it is released after it: the session's socket needs the
    // io_context.
    std::shared_ptr<Loop> loop_;
    std::shared_ptr<Session> session_;
    std::string refusal_;
    State state_ = State::Connecting;
};

class SocketNetwork : public Network {
  public:
    std::unique_ptr<WebSocketLink> open(const std::string& url) override {
        std::string error;
        auto parsed = parseWebSocketUrl(url, error);
        if (!parsed) return std::make_unique<SocketLink>(error);
        if (parsed->secure)
            return std::make_unique<SocketLink>("\"" + url +
                                                "\": wss:// is not supported here; use ws://");
        auto session = std::make_shared<Session>(loop_->context(), std::move(*parsed));
        asio::post(loop_->context(), [session] { session->start(); });
        return std::make_unique<SocketLink>(loop_, std::move(session));
    }

  private:
    std::shared_ptr<Loop> loop_ = std::make_shared<Loop>();
};

}  // namespace

std::shared_ptr<Network> makeSocketNetwork() {
    return std::make_shared<SocketNetwork>();
}

}  // namespace platform::sockets
