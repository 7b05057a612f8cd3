// One WebSocket connection: reads text frames of at most 4096 bytes, holds the
// connection to its message budget (a token bucket), decodes each frame and hands it to
// the room host, and writes what the host sends, one frame at a time from a queue with
// a cap (a reader too slow to keep under it is closed, 4001). Heartbeats: a ping frame
// after 15 s of silence, closed after 30 s (Beast's idle timeout with keep-alive pings).
//
// Lives as long as an operation of it is pending (shared_from_this); runs on the loop.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "server/rooms/peer.h"

namespace server {

class Server;

class WsSession final : public Peer, public std::enable_shared_from_this<WsSession> {
  public:
    WsSession(boost::asio::ip::tcp::socket&& socket, Server& server, std::string address);
    ~WsSession() override;

    // Completes the upgrade that `request` asked for, then serves the connection.
    void start(boost::beast::http::request<boost::beast::http::string_body> request);

    void send(std::shared_ptr<const std::string> text) override;
    void close(int code, std::string_view reason) override;
    const std::string& address() const override { return address_; }

  private:
    void onAccepted(const boost::system::error_code& ec);
    void read();
    void onRead(const boost::system::error_code& ec, std::size_t bytes);
    bool withinBudget();
    void write();
    void onWritten(const boost::system::error_code& ec);
    void closeNow();
    void finish();

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::beast::flat_buffer buffer_;
    Server& server_;
    std::string address_;
    std::deque<std::shared_ptr<const std::string>> queue_;
    std::size_t queuedBytes_ = 0;
    bool writing_ = false;
    bool closing_ = false;  // a close is asked for
    bool closeSent_ = false;
    bool admitted_ = false;
    bool finished_ = false;
    int closeCode_ = 1000;
    std::string closeReason_;
    double budget_ = 0;
    std::chrono::steady_clock::time_point refilled_;
};

}  // namespace server
