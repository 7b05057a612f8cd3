// The socket network against a small WebSocket echo server of the test's own on
// loopback (port 0: the system picks a free one).
#include "platform/backends/sockets/socket_network.h"

#include <gtest/gtest.h>

#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <thread>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using platform::LinkEvent;
using Kind = LinkEvent::Kind;

// Accepts one connection at a time, echoes each text frame as "echo:<text>"; a frame
// "close" makes it close with 4000, a frame "cut" makes it drop the TCP connection.
class EchoServer {
  public:
    // The acceptor already listens when the constructor's body runs, so url() has its port and a
    // client may connect before serve() reaches accept. The thread starts in the body rather than
    // in the initializer list because serve() reads stop_, which is declared after thread_.
    EchoServer() : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {
        thread_ = std::thread([this] { serve(); });
    }
    // A blocked accept is not woken by closing the acceptor: a last connection wakes it.
    ~EchoServer() {
        // The flag is set before the wake-up connection, so that serve() finds it set when accept
        // returns and leaves its loop. The join waits for that; a client still connected and
        // silent would hold serve() in ws.read, so the tests declare the server before their links
        // and the links are destroyed first.
        stop_ = true;
        beast::error_code ignored;
        tcp::socket wake(io_);
        wake.connect(acceptor_.local_endpoint(), ignored);
        wake.close(ignored);
        thread_.join();
    }
    std::string url() const {
        return "ws://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/ws";
    }

  private:
    void serve() {
        while (!stop_) {
            // The error code is new for each connection: one client's failure ends its own loop
            // below, and the server goes on to the next.
            beast::error_code ec;
            tcp::socket socket(io_);
            acceptor_.accept(socket, ec);
            if (ec || stop_) return;
            websocket::stream<tcp::socket> ws(std::move(socket));
            ws.accept(ec);
            while (!ec) {
                // A new buffer for each frame, since read appends: with a shared one the second
                // echo would repeat the first text.
                beast::flat_buffer buffer;
                ws.read(buffer, ec);
                if (ec) break;
                const std::string text = beast::buffers_to_string(buffer.data());
                if (text == "close") {
                    ws.close(websocket::close_reason(static_cast<websocket::close_code>(4000),
                                                     "replaced"),
                             ec);
                    beast::flat_buffer rest;
                    ws.read(rest, ec);  // until the client's answer
                    break;
                }
                if (text == "cut") {
                    // Closing the TCP socket under the WebSocket stream sends no close frame, so
                    // the client gets no close code from the server.
                    ws.next_layer().close(ec);
                    break;
                }
                ws.text(true);
                ws.write(asio::buffer("echo:" + text), ec);
            }
        }
    }

    // The acceptor is built on io_, so io_ is declared first and destroyed after it.
    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

// Takes from the link until `count` events came or five seconds passed.
std::vector<LinkEvent> takeUntil(platform::WebSocketLink& link, size_t count) {
    // Polls every 2 ms. On a timeout the list comes back shorter, and a batch from take() can make
    // it longer than `count`, so callers check the size before they index it.
    std::vector<LinkEvent> all;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (all.size() < count && std::chrono::steady_clock::now() < end) {
        for (auto& e : link.take()) all.push_back(std::move(e));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return all;
}

TEST(SocketNetwork, SendsAndReceivesTextFramesInOrder) {
    EchoServer server;
    auto net = platform::sockets::makeSocketNetwork();
    auto link = net->open(server.url());
    link->send("one");  // while connecting: waits for the handshake
    link->send("two");
    // Three events: the opening and one echo for each text. Both texts were sent without waiting
    // for Opened, so this also checks that waiting frames keep their order.
    auto events = takeUntil(*link, 3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::Opened);
    EXPECT_EQ(events[1].text, "echo:one");
    EXPECT_EQ(events[2].text, "echo:two");
    EXPECT_EQ(link->state(), platform::WebSocketLink::State::Open);
    link->close();
    events = takeUntil(*link, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Closed);
    // 1000 is the WebSocket code for a normal closure, here begun by this side.
    EXPECT_EQ(events[0].closeCode, 1000);
}

TEST(SocketNetwork, ReportsTheServersCloseCodeAndALostConnection) {
    EchoServer server;
    auto net = platform::sockets::makeSocketNetwork();
    auto link = net->open(server.url());
    link->send("close");
    // Two events only, the opening and the closing: serve() does not echo the "close" and "cut"
    // frames.
    auto events = takeUntil(*link, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, Kind::Closed);
    EXPECT_EQ(events[1].closeCode, 4000);
    auto second = net->open(server.url());
    second->send("cut");
    events = takeUntil(*second, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, Kind::Closed);
    // 1006 is the code the WebSocket standard reserves for a connection that ended without a close
    // frame; it is reported locally and never sent.
    EXPECT_EQ(events[1].closeCode, 1006);
}

TEST(SocketNetwork, ANetworkOutlivedByItsLinkAndAServerNobodyListensOn) {
    std::string url;
    {
        // The server lives only in this block: its port was real, but by the time of open()
        // nothing listens there.
        EchoServer gone;
        url = gone.url();
    }
    auto net = platform::sockets::makeSocketNetwork();
    auto link = net->open(url);
    net.reset();  // the link keeps the network's thread alive
    auto events = takeUntil(*link, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Closed);
    EXPECT_EQ(events[0].closeCode, 1006);
    EXPECT_NE(events[0].text.find("could not connect"), std::string::npos) << events[0].text;
}

TEST(SocketNetwork, AnAddressItCannotUseClosesTheLinkSayingWhy) {
    auto net = platform::sockets::makeSocketNetwork();
    for (const char* url : {"http://x/", "wss://127.0.0.1:1/ws"}) {
        auto link = net->open(url);
        // A single take() with no waiting: the Closed event must already be queued when open()
        // returns.
        auto events = link->take();
        ASSERT_EQ(events.size(), 1u) << url;
        EXPECT_EQ(events[0].kind, Kind::Closed);
        EXPECT_FALSE(events[0].text.empty());
    }
}

TEST(SocketNetwork, DestroyingAnOpenLinkWhileFramesArriveIsSafe) {
    EchoServer server;
    auto net = platform::sockets::makeSocketNetwork();
    for (int i = 0; i < 20; ++i) {
        auto link = net->open(server.url());
        for (int j = 0; j < 10; ++j) link->send("x");
        // Odd rounds wait for the opening and at least one echo, so the link can go while other
        // echoes are on their way; even rounds destroy it at once, perhaps before the handshake
        // ends. Nothing is asserted: the test fails by crashing or hanging.
        if (i % 2) takeUntil(*link, 2);
    }
}

}  // namespace
