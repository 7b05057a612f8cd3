/*
 * Runs the event loop between the sessions, the room host and the store writer. After a call into
 * the host, pump() collects what it produced in pending_; that is delivered at once or goes
 * through handOver() to the writer, whose completion posts back to the loop and ends in deliver().
 * pending_ and inFlight_ together keep answers behind the writes they depend on and in the order
 * produced. One timer follows the host's next wake time, and shutdown() ends the loop, after which
 * run() gives the writer what is left.
 */
#include "server/server.h"

#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "server/http_session.h"
#include "server/ws_session.h"

namespace server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Under load the store's commits begin 2 ms apart, each keeping what the loop handed over
// meanwhile: an answer waits at most that much longer, and the commits' pages are written
// a few times less often.
constexpr std::chrono::microseconds kCommitSpacing{2000};

}  // namespace

Server::Server(const ServerOptions& options, RoomStore& store, RoomHost& host)
    : options_(options),
      store_(store),
      host_(host),
      acceptor_(io_),
      signals_(io_, SIGTERM, SIGINT),
      wakeTimer_(io_),
      stopTimer_(io_) {
    if (options_.site) site_.emplace(*options_.site);
    const auto address = asio::ip::make_address(options_.host);
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(options_.port));
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    // Lets a socket on an IPv6 address such as :: take IPv4 clients too. It has to be set before
    // bind.
    if (address.is_v6()) acceptor_.set_option(asio::ip::v6_only(false));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    // Read back from the socket, because port 0 in the options lets the system choose one.
    port_ = acceptor_.local_endpoint().port();
    writer_ = std::make_unique<StoreWriter<Payload>>(
        store_,
        [this](std::vector<Payload> done, std::optional<double> commitMs) {
            // Posted, so that metrics_, inFlight_ and the peers are touched on the loop's thread
            // alone. One call may bring several payloads; each was counted once in handOver() and
            // is taken off here before its delivery.
            asio::post(io_, [this, done = std::move(done), commitMs]() mutable {
                if (commitMs) {
                    ++metrics_.commits;
                    metrics_.commit.observe(*commitMs);
                }
                for (Payload& p : done) {
                    --inFlight_;
                    deliver(p);
                }
            });
        },
        [this](const std::string& why) {
            asio::post(io_, [this, why] {
                std::fprintf(stderr, "ludo-server: the room store failed: %s; stopping\n",
                             why.c_str());
                // Set ahead of the stop, so that run() returns 1 instead of 0.
                exitStatus_ = 1;
                shutdown();
            });
        },
        kCommitSpacing);
}

Server::~Server() = default;

std::int64_t Server::wallNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int Server::run() {
    signals_.async_wait([this](const boost::system::error_code& ec, int) {
        // An error here means the wait was cancelled, as shutdown() itself does.
        if (!ec) shutdown();
    });
    accept();
    rearm();
    if (!options_.portFile.empty()) {
        // Written under another name and then renamed, so a program waiting for the port file
        // never finds it empty or half written.
        const auto draft = options_.portFile.string() + ".draft";
        std::ofstream(draft) << port_ << '\n';
        std::filesystem::rename(draft, options_.portFile);
    }
    std::printf("ludo-server: listening on port %u (ws://HOST:%u/ws), rooms in %s\n", port_, port_,
                options_.dataDir.string().c_str());
    // Output to a pipe or file is buffered, and a parent process waiting for this line would not
    // see it yet.
    std::fflush(stdout);
    io_.run();
    // The posted handOver() may never run once the loop has stopped, so it is called directly. It
    // must come before the reset, since it does nothing without a writer. Completions posted from
    // here on are not run, so these answers are not sent.
    if (!pending_.writes.empty()) handOver();  // a turn's writes the stop cut short
    writer_.reset();                           // commits whatever was handed over
    return exitStatus_;
}

void Server::stop() {
    asio::post(io_, [this] { shutdown(); });
}

void Server::shutdown() {
    // A signal, stop() and a store failure can each lead here, even more than once; only the first
    // call acts.
    if (stopping_) return;
    stopping_ = true;
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    signals_.cancel(ignored);
    wakeTimer_.cancel();
    for (auto& [raw, weak] : sessions_)
        if (auto s = weak.lock()) s->close(1001, "the server is shutting down");
    // The close frames go out, then the loop ends; a client that does not answer its close
    // is not waited for.
    stopTimer_.expires_after(std::chrono::milliseconds(300));
    stopTimer_.async_wait([this](const boost::system::error_code&) { io_.stop(); });
}

void Server::accept() {
    acceptor_.async_accept([this](const boost::system::error_code& ec, tcp::socket socket) {
        if (ec) {
            // One failed connection does not end accepting; a stop or a cancelled wait does.
            if (!stopping_ && ec != asio::error::operation_aborted) accept();
            return;
        }
        // Small frames go out at once: Nagle's wait behind a delayed ACK cost 40 ms a frame.
        boost::system::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<HttpSession>(std::move(socket), *this)->run();
        accept();
    });
}

void Server::pump(std::optional<std::chrono::steady_clock::time_point> started) {
    if (started) pending_.payload.started.push_back(*started);
    HostBatch batch = host_.takeBatch();
    auto& deliveries = pending_.payload.deliveries;
    deliveries.insert(deliveries.end(), std::make_move_iterator(batch.deliveries.begin()),
                      std::make_move_iterator(batch.deliveries.end()));
    for (RoomWrite& w : batch.writes) pending_.writes.push_back(std::move(w));
    // Both conditions are needed. If batch A is still being committed and B only has messages to
    // send, sending B now would let it overtake A, so B goes through the writer as well.
    if (pending_.writes.empty() && inFlight_ == 0) {
        deliver(pending_.payload);
        pending_ = {};
    } else if (!handOverPosted_) {
        // Handed over once the handlers of this loop turn have run, so that the frames
        // read together are committed together.
        handOverPosted_ = true;
        asio::post(io_, [this] { handOver(); });
    }
    rearm();
}

void Server::handOver() {
    handOverPosted_ = false;
    const Payload& p = pending_.payload;
    // pump() may have delivered everything directly after this call was posted, which leaves
    // nothing to submit. Deliveries without writes are still submitted, to keep their place behind
    // earlier batches.
    if (!writer_ || (pending_.writes.empty() && p.deliveries.empty() && p.started.empty())) return;
    ++inFlight_;
    writer_->submit(std::exchange(pending_, {}));
}

void Server::deliver(Payload& payload) {
    for (Delivery& d : payload.deliveries) {
        // The peer may have gone while the batch was being committed; its delivery is then
        // dropped.
        const auto peer = d.peer.lock();
        if (!peer) continue;
        if (d.text)
            peer->send(std::move(d.text));
        else
            peer->close(d.closeCode, d.closeReason);
    }
    const auto now = std::chrono::steady_clock::now();
    for (const auto& t : payload.started)
        metrics_.observeRoundTrip(std::chrono::duration<double, std::milli>(now - t).count());
}

void Server::rearm() {
    if (stopping_) return;
    const std::int64_t wake = host_.nextWake();
    // pump() comes here each time, so an unchanged wake time leaves the running timer alone.
    if (wake == armedFor_) return;
    armedFor_ = wake;
    if (wake == kNever) {
        wakeTimer_.cancel();
        return;
    }
    // A time already past becomes a wait of zero: wake 1000 at clock 1250 gives max(0, -250).
    // Setting a new expiry cancels the earlier wait, whose handler then returns on its error.
    wakeTimer_.expires_after(
        std::chrono::milliseconds(std::max<std::int64_t>(0, wake - wallNow())));
    wakeTimer_.async_wait([this](const boost::system::error_code& ec) {
        if (ec) return;
        // Cleared before the tick: if the host names the same time again, rearm() would otherwise
        // take the timer as still armed and not start it.
        armedFor_ = kNever;
        host_.tick(wallNow());
        pump();
    });
}

// With a cap of 32 the 33rd connection is refused and not counted. A true result must be matched
// by one release(), a false one by none.
bool Server::admit(const std::string& address) {
    int& count = perAddress_[address];
    if (count >= options_.maxSocketsPerAddress) {
        ++metrics_.refusedSockets;
        return false;
    }
    ++count;
    return true;
}

void Server::release(const std::string& address) {
    const auto it = perAddress_.find(address);
    // The entry goes with its last connection, so the map does not grow with every address ever
    // seen.
    if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
}

void Server::track(const std::shared_ptr<WsSession>& session) {
    // Held weakly: this table does not keep a session alive, and its users must lock the pointer
    // first.
    sessions_[session.get()] = session;
}
void Server::untrack(WsSession* session) {
    sessions_.erase(session);
}

std::string Server::metricsText() const {
    MetricsView view;
    view.rooms = host_.roomCount();
    view.sockets = sessions_.size();
    view.actions = host_.counters().actions;
    view.refusedMessages = host_.counters().refused;
    view.failedJoins = host_.counters().failedJoins;
    std::string text = renderMetrics(metrics_, view);
    if (moreMetrics_) {
        std::ostringstream more;
        // The default of 6 significant digits would print a double of 1234567 as 1.23457e+06.
        more.precision(15);
        moreMetrics_(more);
        text += more.str();
    }
    return text;
}

}  // namespace server
