// The floor of the load test: a bare Boost.Beast WebSocket server on one event loop that
// receives the load's messages and sends the same broadcasts as ludo-server, and does
// nothing else: a connection names its room in the URL (/ws?room=N); every text frame
// it receives is answered by one or two event frames (1.5 on average, as the room server
// sends) of the size of its rolled or moved events, to the room's every connection. No rules, no
// store, no checks.
//
//   bare-ws-server --port-file FILE
#include <sys/resource.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

class Session;
std::unordered_map<std::string, std::unordered_set<std::shared_ptr<Session>>> rooms;
std::uint64_t seq = 0;

class Session : public std::enable_shared_from_this<Session> {
  public:
    explicit Session(tcp::socket s) : ws_(std::move(s)) {}

    void start() {
        http::async_read(ws_.next_layer(), buffer_, request_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) return;
                             const std::string target(self->request_.target());
                             const auto at = target.find("room=");
                             self->room_ = at == std::string::npos ? "0" : target.substr(at + 5);
                             self->ws_.read_message_max(4096);
                             self->ws_.text(true);
                             self->ws_.async_accept(self->request_, [self](beast::error_code ec) {
                                 if (ec) return;
                                 rooms[self->room_].insert(self);
                                 self->read();
                             });
                         });
    }

    void send(const std::shared_ptr<const std::string>& text) {
        queue_.push_back(text);
        if (queue_.size() == 1) write();
    }

  private:
    void read() {
        ws_.async_read(in_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                rooms[self->room_].erase(self);
                return;
            }
            self->in_.consume(self->in_.size());
            // An event of the size of the room server's (about 110 bytes).
            auto event = std::make_shared<const std::string>(
                "{\"t\":\"moved\",\"seq\":" + std::to_string(++seq) +
                ",\"colour\":\"red\",\"piece\":2,\"from\":5,\"to\":7,\"captured\":[],\"house\":"
                "false,\"again\":false,"
                "\"by\":\"person\"}");
            // The room server sends about 1.5 events per action (a roll's or a move's, and
            // every other time the next turn): so does the floor.
            for (const auto& s : rooms[self->room_]) s->send(event);
            if (seq % 2 == 0)
                for (const auto& s : rooms[self->room_]) s->send(event);
            self->read();
        });
    }

    void write() {
        ws_.async_write(asio::buffer(*queue_.front()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec) return;
                            self->queue_.pop_front();
                            if (!self->queue_.empty()) self->write();
                        });
    }

    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    beast::flat_buffer in_;
    http::request<http::string_body> request_;
    std::string room_;
    std::deque<std::shared_ptr<const std::string>> queue_;
};

void accept(tcp::acceptor& acceptor) {
    acceptor.async_accept([&acceptor](beast::error_code ec, tcp::socket socket) {
        if (!ec) {
            socket.set_option(tcp::no_delay(true));
            std::make_shared<Session>(std::move(socket))->start();
        }
        accept(acceptor);
    });
}

}  // namespace

int main(int argc, char** argv) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    asio::io_context io{1};
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    acceptor.listen(asio::socket_base::max_listen_connections);
    if (argc == 3 && std::string(argv[1]) == "--port-file")
        std::ofstream(argv[2]) << acceptor.local_endpoint().port() << '\n';
    std::printf("bare-ws-server: port %u\n", acceptor.local_endpoint().port());
    std::fflush(stdout);
    accept(acceptor);
    asio::signal_set signals(io, SIGTERM, SIGINT);
    signals.async_wait([&](beast::error_code, int) { io.stop(); });
    io.run();
}
