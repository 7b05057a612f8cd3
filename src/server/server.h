// The running server: one event loop (Boost.Asio) that accepts connections, serves
// HTTP and WebSocket on one port, hands each client message to the room host, and
// delivers what the host produced once the store writer has kept its writes. Also the
// host's timer, the per-address connection count, GET /metrics and the clean stop on
// SIGTERM or SIGINT.
//
// Every member function runs on the loop's thread (the store writer's completions are
// posted onto it).
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/metrics.h"
#include "server/rooms/room_host.h"
#include "server/server_options.h"
#include "server/static_site.h"
#include "server/store/store_writer.h"

namespace server {

class WsSession;

class Server {
  public:
    // Listens at once (throws boost::system::system_error when the port is taken).
    Server(const ServerOptions& options, RoomStore& store, RoomHost& host);
    ~Server();

    // Serves until stopped by a signal or stop(); returns the exit status.
    int run();
    void stop();
    unsigned short port() const { return port_; }

    // ---- for the sessions ----
    boost::asio::io_context& io() { return io_; }
    RoomHost& host() { return host_; }
    const ServerOptions& options() const { return options_; }
    ServerMetrics& metrics() { return metrics_; }
    const StaticSite* site() const { return site_ ? &*site_ : nullptr; }
    std::string metricsText() const;
    // More figures for GET /metrics, appended to the server's own (a cluster node's);
    // called on the loop at each scrape.
    void addMetrics(std::function<void(std::ostream&)> more) { moreMetrics_ = std::move(more); }
    static std::int64_t wallNow();

    // Sends what the host produced: at once when nothing is being committed and it
    // writes nothing, else after the store writer kept it (and everything before it).
    // What a loop turn produced is handed to the writer together, at the turn's end.
    // `started`: when the frame that caused it was read, for the round-trip figures.
    void pump(std::optional<std::chrono::steady_clock::time_point> started = std::nullopt);

    // The per-address connection cap: false when `address` has its fill.
    bool admit(const std::string& address);
    void release(const std::string& address);
    void track(const std::shared_ptr<WsSession>& session);
    void untrack(WsSession* session);

  private:
    struct Payload {
        std::vector<Delivery> deliveries;
        std::vector<std::chrono::steady_clock::time_point> started;
    };

    void accept();
    void handOver();
    void deliver(Payload& payload);
    void rearm();
    void shutdown();

    ServerOptions options_;
    RoomStore& store_;
    RoomHost& host_;
    boost::asio::io_context io_{1};
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::signal_set signals_;
    boost::asio::steady_timer wakeTimer_;
    boost::asio::steady_timer stopTimer_;
    std::int64_t armedFor_ = kNever;
    unsigned short port_ = 0;
    std::optional<StaticSite> site_;
    ServerMetrics metrics_;
    std::function<void(std::ostream&)> moreMetrics_;
    std::unordered_map<std::string, int> perAddress_;
    std::unordered_map<WsSession*, std::weak_ptr<WsSession>> sessions_;
    StoreWriter<Payload>::Batch pending_;  // of this loop turn, not yet handed over
    bool handOverPosted_ = false;
    int inFlight_ = 0;  // batches handed to the writer and not yet delivered
    bool stopping_ = false;
    int exitStatus_ = 0;
    std::unique_ptr<StoreWriter<Payload>> writer_;  // last: its thread posts onto io_
};

}  // namespace server
