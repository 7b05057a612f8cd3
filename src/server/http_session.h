// One HTTP connection on the server's port: GET /healthz, GET /metrics, the static site
// (--site) and the upgrade of /ws to a WebSocket session. Requests are small (headers of
// at most 8 KB, bodies of at most 4 KB), each read within 10 s.
//
// Lives as long as an operation of it is pending (shared_from_this); runs on the loop.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>
#include <string>

namespace server {

class Server;

class HttpSession final : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(boost::asio::ip::tcp::socket&& socket, Server& server);
    void run();

  private:
    void onRead(const boost::system::error_code& ec);
    template <class Response>
    void reply(Response&& response);

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    Server& server_;
    std::string address_;
};

}  // namespace server
