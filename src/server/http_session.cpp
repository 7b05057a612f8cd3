/*
 * Serves HTTP requests one after another on a connection: run() starts a read, onRead() picks the
 * answer, and reply() writes it and calls run() again if the connection is kept alive. Each
 * handler holds a shared pointer to the session, so it ends when no operation is left pending. An
 * accepted WebSocket upgrade leaves this loop by handing the socket to a new session.
 */
#include "server/http_session.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "server/server.h"
#include "server/ws_session.h"

namespace server {

namespace beast = boost::beast;
namespace http = beast::http;

HttpSession::HttpSession(boost::asio::ip::tcp::socket&& socket, Server& server)
    : stream_(std::move(socket)), server_(server) {
    // The error_code overload keeps a peer that is already gone from throwing here; address_ then
    // stays empty.
    boost::system::error_code ec;
    const auto remote = stream_.socket().remote_endpoint(ec);
    if (!ec) {
        auto a = remote.address();
        // An IPv6 socket shows IPv4 clients as ::ffff:a.b.c.d; unwrapping gives one client the
        // same text on either kind of socket.
        if (a.is_v6() && a.to_v6().is_v4_mapped())
            a = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, a.to_v6());
        address_ = a.to_string();
    }
}

void HttpSession::run() {
    // A parser reads a single message, so each request needs a new one, with its limits set before
    // the read. buffer_ is kept, as it may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(8192);
    parser_->body_limit(4096);
    // reply() sets no deadline of its own, so this one also runs on through the writing of the
    // answer.
    stream_.expires_after(std::chrono::seconds(10));
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](const boost::system::error_code& ec, std::size_t) {
                         self->onRead(ec);
                     });
}

template <class Response>
void HttpSession::reply(Response&& response) {
    // async_write only refers to the message, so the handler shares ownership of it until the
    // write is done.
    auto shared = std::make_shared<std::decay_t<Response>>(std::forward<Response>(response));
    shared->prepare_payload();
    http::async_write(
        stream_, *shared,
        [self = shared_from_this(), shared](const boost::system::error_code& ec, std::size_t) {
            if (ec || !shared->keep_alive()) {
                boost::system::error_code ignored;
                self->stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send,
                                                ignored);
                return;
            }
            // Reading again only after the write completes keeps the answers in the order of the
            // requests.
            self->run();
        });
}

void HttpSession::onRead(const boost::system::error_code& ec) {
    if (ec) return;  // closed, timed out or malformed: the connection ends
    http::request<http::string_body> request = parser_->release();
    const std::string target(request.target());
    if (beast::websocket::is_upgrade(request)) {
        // Matches "/ws" and "/ws?x=1" but not "/wsx"; an upgrade of any other target is answered
        // as an ordinary request.
        if (target == "/ws" || target.rfind("/ws?", 0) == 0) {
            // The parser has already consumed the handshake, so the request goes along with the
            // socket. stream_ has no socket after this, hence the return without a reply.
            std::make_shared<WsSession>(stream_.release_socket(), server_, address_)
                ->start(std::move(request));
            return;
        }
    }
    auto text = [&](http::status status, std::string body, const char* type) {
        http::response<http::string_body> r{status, request.version()};
        r.set(http::field::server, "ludo-server");
        r.set(http::field::content_type, type);
        r.set(http::field::cache_control, "no-store");
        // Copies the client's wish to the response, where reply() looks to decide between another
        // read and closing.
        r.keep_alive(request.keep_alive());
        if (request.method() != http::verb::head) r.body() = std::move(body);
        return r;
    };
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
        auto r = text(http::status::method_not_allowed, "only GET and HEAD\n", "text/plain");
        r.set(http::field::allow, "GET, HEAD");
        return reply(std::move(r));
    }
    // Drops the query, so "/metrics?x=1" still matches; without a '?' the whole target is kept.
    // These fixed paths come before the site, so a site file of the same name is not reached.
    const std::string path = target.substr(0, target.find('?'));
    if (path == "/healthz") return reply(text(http::status::ok, "ok\n", "text/plain"));
    if (path == "/metrics")
        return reply(text(http::status::ok, server_.metricsText(), "text/plain; version=0.0.4"));
    if (const StaticSite* site = server_.site()) {
        if (auto file = site->resolve(target)) {
            http::file_body::value_type body;
            beast::error_code open;
            body.open(file->c_str(), beast::file_mode::scan, open);
            // A file that resolves but cannot be opened falls through to the 404 below.
            if (!open) {
                // Taken now because the body is moved into the response on the next line.
                const auto size = body.size();
                http::response<http::file_body> r{
                    std::piecewise_construct, std::make_tuple(std::move(body)),
                    std::make_tuple(http::status::ok, request.version())};
                r.set(http::field::server, "ludo-server");
                r.set(http::field::content_type, StaticSite::contentType(*file));
                r.content_length(size);
                r.keep_alive(request.keep_alive());
                if (request.method() == http::verb::head) {
                    http::response<http::empty_body> h{http::status::ok, request.version()};
                    h.set(http::field::content_type, StaticSite::contentType(*file));
                    h.content_length(size);
                    h.keep_alive(request.keep_alive());
                    return reply(std::move(h));
                }
                return reply(std::move(r));
            }
        }
    }
    reply(text(http::status::not_found, "not found\n", "text/plain"));
}

}  // namespace server
