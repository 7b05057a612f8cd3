// A WebSocket client of the room server for tests: connects to 127.0.0.1, sends frames,
// and waits for the next one with a bound in time. Many clients share one io_context;
// waiting on one lets the others' reads complete too (into their own inboxes).
#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "protocol/decode.h"
#include "protocol/encode.h"

namespace server::testing {

// Writes block, while reads are asynchronous: at most one is outstanding, and its handler moves
// each finished frame into the inbox. The waiting methods start a read and run the shared
// io_context until a frame arrives, the link closes or time runs out. Nothing is received unless
// some client's wait runs that context. The read handler holds `this`, so the object can be
// neither copied nor moved and must see its last read finish before it goes.
class WsTestClient {
  public:
    WsTestClient(boost::asio::io_context& io, unsigned short port) : io_(io), ws_(io) {
        boost::asio::ip::tcp::endpoint at(boost::asio::ip::make_address("127.0.0.1"), port);
        boost::beast::get_lowest_layer(ws_).connect(at);
        // Small frames leave at once instead of being held back to be joined with later ones.
        boost::beast::get_lowest_layer(ws_).socket().set_option(
            boost::asio::ip::tcp::no_delay(true));
        ws_.handshake("127.0.0.1", "/ws");
        ws_.text(true);
    }

    // Closing the socket makes a pending read complete with an error, and the loop runs the
    // context until that handler has cleared `reading_`. Several turns may be needed, because a
    // turn can run another client's handler. It gives up after 100 turns of at most 20 ms, about
    // two seconds.
    ~WsTestClient() {
        dropLink();
        for (int i = 0; i < 100 && reading_; ++i) {
            io_.restart();
            io_.run_one_for(std::chrono::milliseconds(20));
        }
    }
    WsTestClient(const WsTestClient&) = delete;
    WsTestClient& operator=(const WsTestClient&) = delete;

    void sendText(const std::string& text) {
        // The error is dropped, so sending on a closed link does not throw; the closure shows in
        // the reads.
        boost::beast::error_code ec;
        ws_.write(boost::asio::buffer(text), ec);
    }
    void sendBinary(const std::string& bytes) {
        boost::beast::error_code ec;
        ws_.binary(true);
        ws_.write(boost::asio::buffer(bytes), ec);
        // The mode stays set on the stream, so it must return to text for later `sendText` calls.
        ws_.text(true);
    }
    void send(const protocol::ClientMessage& m) { sendText(protocol::encode(m)); }

    // The next frame, or nullopt when none came within `timeout` or the link closed.
    std::optional<std::string> nextText(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        // Frames already queued are handed out even after the link has closed, or with a timeout
        // of zero.
        while (inbox_.empty() && !closed_) {
            startRead();
            const auto left = until - std::chrono::steady_clock::now();
            if (left <= std::chrono::milliseconds(0)) break;
            // A context that ran out of work stays stopped, and without the restart the next run
            // would return at once.
            io_.restart();
            io_.run_one_for(left);
        }
        if (inbox_.empty()) return std::nullopt;
        std::string t = std::move(inbox_.front());
        inbox_.pop_front();
        return t;
    }

    std::optional<protocol::ServerMessage> next(
        std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        auto text = nextText(timeout);
        if (!text) return std::nullopt;
        auto decoded = protocol::decodeServer(*text);
        // Throwing keeps nullopt for a timeout or a closed link.
        if (!decoded.message)
            throw std::runtime_error("the server sent an unreadable frame: " + decoded.error +
                                     ": " + *text);
        return decoded.message;
    }

    // The next message of kind T, skipping others (up to the timeout).
    template <class T>
    std::optional<std::pair<std::uint64_t, T>> nextOf(
        std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        // The deadline is fixed once, so skipped messages use up the same time; they are
        // discarded, not put back.
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            auto m = next(std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now()));
            if (!m) return std::nullopt;
            if (auto* body = std::get_if<T>(&m->body)) return std::pair{m->seq, *body};
        }
        return std::nullopt;
    }

    bool closed() const { return closed_; }
    int closeCode() const { return closeCode_; }
    // Pumps reads until the link closes (or the timeout); true when it closed.
    bool waitClosed(std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!closed_ && std::chrono::steady_clock::now() < until) {
            // Frames still queued are thrown away, so `nextText` goes on to read instead of
            // returning an old one.
            inbox_.clear();
            nextText(std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now()));
        }
        return closed_;
    }
    // Closes the TCP socket without a WebSocket close handshake. The error code makes a second
    // call harmless, as when a test drops the link before the destructor does.
    void dropLink() {
        boost::beast::error_code ec;
        boost::beast::get_lowest_layer(ws_).socket().close(ec);
    }

  private:
    void startRead() {
        // A stream allows one read at a time. A wait that timed out leaves its read pending, and
        // the next wait picks up that same read.
        if (reading_ || closed_) return;
        reading_ = true;
        ws_.async_read(buffer_, [this](const boost::beast::error_code& ec, std::size_t) {
            reading_ = false;
            if (ec) {
                closed_ = true;
                // Stays 0 when the link ended without a close frame from the server.
                closeCode_ = ws_.reason().code;
                return;
            }
            inbox_.push_back(boost::beast::buffers_to_string(buffer_.data()));
            // Without this the next frame would be appended to this one's bytes.
            buffer_.consume(buffer_.size());
        });
    }

    boost::asio::io_context& io_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::beast::flat_buffer buffer_;
    std::deque<std::string> inbox_;
    bool reading_ = false;
    bool closed_ = false;
    int closeCode_ = 0;
};

}  // namespace server::testing
