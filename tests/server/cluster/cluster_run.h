// Several real ludo-server nodes on one real nats-server, all on loopback, and bots
// playing rooms on them as the game's clients would: a bot follows `redirect`, and when
// its link closes, or its server falls silent, it connects again to any live node and
// resumes with its seat token. Nodes are started on a free port each (picked here:
// --public-url must name it) and stopped by their process id.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "server/bots/bot_seat.h"
#include "server/ws_test_client.h"
#include "support/nats_server_process.h"

namespace server::testing {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline unsigned short freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t size = sizeof at;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
    ::close(fd);
    return ntohs(at.sin_port);
}

// One node: `ludo-server --nats URL --node NAME --public-url ws://127.0.0.1:PORT/ws`.
class NodeProcess {
  public:
    NodeProcess(std::string name, std::string natsUrl, std::string leaseMs)
        : name_(std::move(name)), nats_(std::move(natsUrl)), leaseMs_(std::move(leaseMs)) {
        start();
    }
    ~NodeProcess() { stop(SIGKILL); }

    void start() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = freePort();
            std::string url = "ws://127.0.0.1:" + std::to_string(port_) + "/ws";
            std::vector<std::string> args{LUDO_SERVER_FOR_TESTS,
                                          "--port",
                                          std::to_string(port_),
                                          "--host",
                                          "127.0.0.1",
                                          "--nats",
                                          nats_,
                                          "--node",
                                          name_,
                                          "--public-url",
                                          url,
                                          "--lease-ms",
                                          leaseMs_,
                                          "--computer-delay-ms",
                                          "2",
                                          "--message-rate",
                                          "1000",
                                          "--max-sockets-per-address",
                                          "100000",
                                          "--message-burst",
                                          "1000"};
            pid_ = ::fork();
            if (pid_ == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that died
                std::vector<char*> argv;
                for (auto& a : args) argv.push_back(a.data());
                argv.push_back(nullptr);
                std::freopen("/dev/null", "w", stdout);
                ::execv(argv[0], argv.data());
                ::_exit(127);
            }
            if (waitListening()) return;
            stop(SIGKILL);  // the port was taken meanwhile: another one
        }
        throw std::runtime_error("node " + name_ + " did not start");
    }
    int stop(int signal) {
        if (pid_ <= 0) return 0;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    void signal(int signal) { ::kill(pid_, signal); }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
        return pid_ > 0;
    }
    unsigned short port() const { return port_; }
    bool alive = true;  // as the bots believe: they connect to live nodes only

  private:
    bool waitListening() {
        const auto until = Clock::now() + 20s;
        while (Clock::now() < until) {
            try {
                boost::asio::io_context io;
                WsTestClient probe(io, port_);
                return true;
            } catch (const std::exception&) {
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::string name_, nats_, leaseMs_;
    pid_t pid_ = -1;
    unsigned short port_ = 0;
};

// GET `path` from a node on loopback: the response's body ("" when it could not be read).
inline std::string httpGet(unsigned short port, const std::string& path) {
    namespace http = boost::beast::http;
    try {
        boost::asio::io_context io;
        boost::beast::tcp_stream stream(io);
        stream.expires_after(5s);
        stream.connect({boost::asio::ip::make_address("127.0.0.1"), port});
        http::request<http::empty_body> request(http::verb::get, path, 11);
        request.set(http::field::host, "127.0.0.1");
        http::write(stream, request);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        return response.body();
    } catch (const std::exception&) {
        return "";
    }
}

// The value of a metric without labels in Prometheus text; -1 when it is not there.
inline double metricValue(const std::string& text, const std::string& name) {
    std::size_t at = 0;
    while ((at = text.find(name + ' ', at)) != std::string::npos) {
        if (at == 0 || text[at - 1] == '\n') return std::stod(text.substr(at + name.size() + 1));
        at += name.size();
    }
    return -1;
}

struct Player {
    std::unique_ptr<WsTestClient> ws;
    bots::BotSeat seat;
    Clock::time_point heard;      // the last message from its server
    Clock::time_point retryAt;    // when it may connect again (after a refusal)
    bool lost = false;            // its link is gone: connect again
    int startedOn = -1;           // the node its room was created on
    Clock::time_point resumedAt;  // the last welcome after a move
    std::uint64_t redirects = 0;
    std::optional<protocol::ClientMessage> lastAction;  // resent after a resume if lost
    bool resuming = false;                              // a welcome came; catch-up follows
};

class ClusterRun {
  public:
    ClusterRun(int nodes, std::string leaseMs) {
        for (int i = 0; i < nodes; ++i) {
            nodes_.push_back(
                std::make_unique<NodeProcess>("n" + std::to_string(i), nats.url(), leaseMs));
        }
    }
    ~ClusterRun() {
        // Every link closed first, and the reads they had pending run to their end on the
        // shared io context, before any client is destroyed.
        for (auto& p : players_) retire(*p);
        const auto until = Clock::now() + 5s;
        while (Clock::now() < until && !retired_.empty()) {
            io_.restart();
            io_.run_for(20ms);
            std::erase_if(retired_, [](const auto& ws) { return ws->closed(); });
        }
        players_.clear();
        retired_.clear();
        nodes_.clear();
    }

    NodeProcess& node(int i) { return *nodes_[static_cast<std::size_t>(i)]; }
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    // A metric of node i's GET /metrics (-1 when absent or the node did not answer).
    double metric(int i, const std::string& name) {
        return metricValue(httpGet(node(i).port(), "/metrics"), name);
    }
    std::vector<std::unique_ptr<Player>>& players() { return players_; }

    // One room per player, on the nodes in turn: two colours, the bot's and the
    // computer's, started at once.
    void createRooms(int count) {
        for (int r = 0; r < count; ++r) {
            auto p = std::make_unique<Player>();
            p->seat = bots::BotSeat(static_cast<std::uint32_t>(r + 1));
            p->startedOn = r % static_cast<int>(nodes_.size());
            p->ws = std::make_unique<WsTestClient>(io_, node(p->startedOn).port());
            p->ws->send({0, protocol::Hello{1, std::nullopt}});
            protocol::Create create;
            create.colours = {protocol::Colour::Red, protocol::Colour::Blue};
            create.computer = {{protocol::Colour::Blue, protocol::Level::Easy}};
            create.name = "Bot";
            create.avatar = 1;
            create.turnSeconds = 10;
            p->ws->send({0, create});
            while (p->seat.code().empty()) {
                auto m = p->ws->next(10s);
                if (!m) throw std::runtime_error("no welcome for room " + std::to_string(r));
                p->seat.onMessage(*m);
            }
            p->ws->send({p->seat.lastSeq(), protocol::Start{}});
            p->heard = Clock::now();
            players_.push_back(std::move(p));
        }
    }

    // Plays until every room's match is over or the time is up; `between` runs after
    // each round. False when the time ran out.
    bool playToTheEnd(std::chrono::seconds limit, const std::function<void()>& between = {}) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            io_.restart();
            io_.poll();
            std::erase_if(retired_, [](const auto& ws) { return ws->closed(); });
            bool allOver = true;
            for (auto& p : players_) {
                step(*p);
                if (p->seat.checks().matchesOver < 1) allOver = false;
            }
            if (allOver) return true;
            if (between) between();
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    void expectCleanChecks() {
        for (auto& p : players_) {
            const auto& c = p->seat.checks();
            EXPECT_EQ(c.gaps, 0u) << p->seat.code();
            EXPECT_EQ(c.duplicates, 0u) << p->seat.code();
            EXPECT_EQ(c.diceFailures, 0u) << p->seat.code();
            EXPECT_GE(c.matchesOver, 1u) << p->seat.code();
            EXPECT_EQ(c.matchesVerified, c.matchesOver) << p->seat.code();
            for (const auto& problem : c.problems)
                ADD_FAILURE() << p->seat.code() << ": " << problem;
        }
    }

    cluster_test::NatsServerProcess nats;
    std::chrono::milliseconds silence = 1500ms;  // a server this quiet is taken for gone

  private:
    void connectAnywhere(Player& p) {
        std::vector<int> live;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (nodes_[i]->alive) live.push_back(static_cast<int>(i));
        }
        if (live.empty()) return;
        connect(p, node(live[rng_() % live.size()]).port());
    }
    // A link given up: closed, and kept until its pending read has come back (the io
    // context is shared: a client destroyed with a read pending would be written to).
    void retire(Player& p) {
        if (!p.ws) return;
        p.ws->dropLink();
        retired_.push_back(std::move(p.ws));
    }
    void connect(Player& p, unsigned short port) {
        retire(p);
        try {
            p.ws = std::make_unique<WsTestClient>(io_, port);
            p.ws->send({p.seat.lastSeq(), protocol::Hello{1, p.seat.token()}});
            p.lost = false;
            p.heard = Clock::now();
        } catch (const std::exception&) {
            p.lost = true;  // refused (a dead node): again a moment later
            p.retryAt = Clock::now() + 100ms;
        }
    }

    void step(Player& p) {
        const auto now = Clock::now();
        if (p.seat.checks().matchesOver >= 1 && !p.lost) {
            while (p.ws && p.ws->next(0ms)) {
            }
            return;
        }
        if (p.lost || !p.ws) {
            if (now >= p.retryAt) connectAnywhere(p);
            return;
        }
        while (auto m = p.ws->next(0ms)) {
            p.heard = now;
            if (auto* redirect = std::get_if<protocol::Redirect>(&m->body)) {
                ++p.redirects;
                const auto colon = redirect->url.rfind(':');
                const int port = std::atoi(redirect->url.c_str() + colon + 1);
                connect(p, static_cast<unsigned short>(port));
                return;
            }
            if (auto* error = std::get_if<protocol::Error>(&m->body);
                error && error->refused && *error->refused == "hello") {
                // The room is moving (or its token not known yet): ask again shortly.
                retire(p);
                p.lost = true;
                p.retryAt = now + 200ms;
                return;
            }
            if (std::holds_alternative<protocol::Welcome>(m->body)) {
                p.resumedAt = now;
                p.resuming = true;
            }
            if (!p.seat.onMessage(*m)) {
                connectAnywhere(p);  // a gap: resume
                return;
            }
            // After the catch-up (presence follows it): an action sent just before the
            // link went, on the event still the last, was lost with it; as a game does,
            // send it again.
            if (p.resuming && std::holds_alternative<protocol::Presence>(m->body)) {
                p.resuming = false;
                if (p.lastAction && p.lastAction->seq == p.seat.lastSeq())
                    p.ws->send(*p.lastAction);
            }
        }
        if (p.ws->closed() || now - p.heard > silence) {
            retire(p);
            p.lost = true;
            p.retryAt = now;
            return;
        }
        if (auto action = p.seat.next()) {
            p.ws->send(*action);
            p.lastAction = action;
        }
    }

    std::vector<std::unique_ptr<NodeProcess>> nodes_;
    boost::asio::io_context io_;
    std::vector<std::unique_ptr<Player>> players_;
    std::vector<std::unique_ptr<WsTestClient>> retired_;
    std::mt19937 rng_{2027};
};

}  // namespace server::testing
