/*
 * Runs one WebSocket connection from handshake to close. After the accept, a single read is kept
 * pending: onRead() passes each frame to the host, pumps the server and reads again, until a read
 * error leads to finish(). Outgoing texts wait in a queue that is written one at a time, and a
 * close normally waits until that queue has drained. Handlers hold a shared_ptr to the session, so
 * it lives as long as an operation is pending.
 */
#include "server/ws_session.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "protocol/decode.h"
#include "protocol/encode.h"
#include "server/server.h"

namespace server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

WsSession::WsSession(boost::asio::ip::tcp::socket&& socket, Server& server, std::string address)
    : ws_(std::move(socket)), server_(server), address_(std::move(address)) {
    // The allowance starts full, so a new client may send its whole burst at once.
    budget_ = server_.options().messageBurst;
    refilled_ = std::chrono::steady_clock::now();
}

WsSession::~WsSession() {
    // Only an admitted session gives its place back; one that was refused, or whose handshake
    // failed, never took one.
    if (admitted_) server_.release(address_);
}

void WsSession::start(beast::http::request<beast::http::string_body> request) {
    // The websocket stream has its own timeouts, set below; the TCP stream's timer must be off so
    // that the two don't interfere.
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = std::chrono::seconds(10);
    timeout.idle_timeout = std::chrono::seconds(30);
    timeout.keep_alive_pings = true;  // a ping after half the idle time
    ws_.set_option(timeout);
    // A longer message makes the read fail, so it ends the session through finish() and is never
    // decoded.
    ws_.read_message_max(protocol::kMaxClientFrame);
    ws_.text(true);
    ws_.async_accept(request, [self = shared_from_this()](const boost::system::error_code& ec) {
        self->onAccepted(ec);
    });
}

void WsSession::onAccepted(const boost::system::error_code& ec) {
    if (ec) return;  // the handshake failed: nothing was admitted
    // Tracking comes before admission, so a refused session is tracked as well; finish() untracks
    // both kinds.
    server_.track(shared_from_this());
    if (!server_.admit(address_)) {
        const protocol::ServerMessage refusal{
            0, protocol::Error{protocol::ErrorCode::TooManySockets, {}, {}}};
        // The refusal must be sent before close(), since send() drops everything once closing_ is
        // set.
        send(std::make_shared<const std::string>(protocol::encode(refusal)));
        close(1008, "too many connections from your address");
        finished_ = true;  // never known to the host
        // Even a refused session needs a pending read: its error is what leads to finish() and
        // untracks the session.
        read();
        return;
    }
    admitted_ = true;
    server_.host().connected(shared_from_this());
    read();
}

void WsSession::read() {
    ws_.async_read(buffer_, [self = shared_from_this()](const boost::system::error_code& ec,
                                                        std::size_t n) { self->onRead(ec, n); });
}

// A token bucket: the time since the last call earns messageRate tokens a second, capped at
// messageBurst, and a frame costs one. With rate 20 and burst 40, an emptied budget holds 10 after
// half a second. A refused frame costs nothing.
bool WsSession::withinBudget() {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - refilled_).count();
    refilled_ = now;
    budget_ =
        std::min(server_.options().messageBurst, budget_ + seconds * server_.options().messageRate);
    if (budget_ < 1) return false;
    budget_ -= 1;
    return true;
}

void WsSession::onRead(const boost::system::error_code& ec, std::size_t bytes) {
    if (ec) {
        finish();
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    ++server_.metrics().framesIn;
    // The frame is copied out first, because consume() gives up the bytes in the buffer.
    const std::string frame = beast::buffers_to_string(buffer_.data());
    buffer_.consume(bytes);
    if (closing_ || finished_) {
        read();  // until the close handshake ends
        return;
    }
    if (!ws_.got_text()) {
        ++server_.metrics().badFrames;
        close(1003, "text frames only");
        read();
        return;
    }
    // Checked before decoding, so a flood costs no parsing; frames that turn out malformed still
    // use up budget.
    if (!withinBudget()) {
        ++server_.metrics().closedFlooding;
        const protocol::ServerMessage refusal{
            0, protocol::Error{protocol::ErrorCode::RateLimited, {}, {}}};
        send(std::make_shared<const std::string>(protocol::encode(refusal)));
        close(1008, "too many messages");
        server_.host().disconnected(*this, Server::wallNow());
        server_.pump();
        read();
        return;
    }
    const auto decoded = protocol::decodeClient(frame);
    if (decoded.message) {
        server_.host().received(*this, *decoded.message, Server::wallNow());
    } else {
        // An undecodable text frame doesn't close the connection here, unlike a binary one; the
        // host is told the kind and the error.
        ++server_.metrics().badFrames;
        server_.host().refusedFrame(*this, decoded.kind, decoded.error);
    }
    server_.pump(started);
    read();
}

void WsSession::send(std::shared_ptr<const std::string> text) {
    if (closing_ || !text) return;
    // Counts the message being written too, as its bytes are subtracted only in onWritten(). A
    // total equal to outboundCap still passes; one byte more closes the connection.
    queuedBytes_ += text->size();
    if (queuedBytes_ > server_.options().outboundCap) {
        ++server_.metrics().closedSlow;
        close(4001, "too slow: resume to catch up");
        return;
    }
    queue_.push_back(std::move(text));
    if (!writing_) write();
}

void WsSession::write() {
    writing_ = true;
    // A websocket stream allows one async_write at a time; writing_ guards this, and onWritten()
    // starts the next.
    ws_.async_write(boost::asio::buffer(*queue_.front()),
                    [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
                        self->onWritten(ec);
                    });
}

void WsSession::onWritten(const boost::system::error_code& ec) {
    writing_ = false;
    if (ec) {
        queue_.clear();
        queuedBytes_ = 0;
        return;  // the read fails too and ends the session
    }
    ++server_.metrics().framesOut;
    queuedBytes_ -= queue_.front()->size();
    queue_.pop_front();
    if (!queue_.empty()) {
        write();
        return;
    }
    // Reached with the queue empty, so messages accepted before the close, such as a refusal, go
    // out ahead of the close frame.
    if (closing_) closeNow();
}

void WsSession::close(int code, std::string_view reason) {
    // The first close wins: later calls change neither its code nor its reason.
    if (closing_) return;
    closing_ = true;
    closeCode_ = code;
    closeReason_ = std::string(reason.substr(0, 120));  // a close reason fits 123 bytes
    if (code == 4001) {                                 // the queue is the problem: drop it
        queue_.clear();
        queuedBytes_ = 0;
    }
    // With a write under way, onWritten() sends the close frame instead.
    if (!writing_) closeNow();
}

void WsSession::closeNow() {
    if (closeSent_) return;
    closeSent_ = true;
    websocket::close_reason why(static_cast<std::uint16_t>(closeCode_));
    why.reason = closeReason_;
    ws_.async_close(why, [self = shared_from_this()](const boost::system::error_code&) {});
    // A client closed for what it sent (a flood, a frame too big, a wrong protocol) is not
    // read any further: whatever it still sends is dropped by the system, not parsed here.
    if (closeCode_ == 1002 || closeCode_ == 1003 || closeCode_ == 1008 || closeCode_ == 1009) {
        // Only the receiving side is shut down, so the close frame can still go out. Code 4001 is
        // not in the list: that client is still read while its close completes.
        boost::system::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(
            boost::asio::ip::tcp::socket::shutdown_receive, ignored);
    }
}

void WsSession::finish() {
    server_.untrack(this);
    // Already set for a session refused at admission, so the host isn't told of the end of a
    // connection it never knew.
    if (finished_) return;
    finished_ = true;
    server_.host().disconnected(*this, Server::wallNow());
    server_.pump();
}

}  // namespace server
