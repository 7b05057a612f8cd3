// Bots at a real server for the tests: each a test client with a BotSeat, played round
// by round (read what came, act) until every match is over, with a bound in time.
// resume() reconnects a bot with its token and last event, as a game does after a lost
// link or a restart of the server.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "server/bots/bot_seat.h"
#include "ws_test_client.h"

namespace server::testing {

struct Bot {
    std::unique_ptr<WsTestClient> ws;
    bots::BotSeat seat;
    std::uint64_t snapshots = 0;
    std::uint64_t messages = 0;
};

class BotTable {
  public:
    BotTable(boost::asio::io_context& io, unsigned short port) : io_(io), port_(port) {}

    Bot& add() {
        bots_.push_back(std::make_unique<Bot>());
        Bot& b = *bots_.back();
        b.seat = bots::BotSeat(static_cast<std::uint32_t>(bots_.size()));
        b.ws = std::make_unique<WsTestClient>(io_, port_);
        b.ws->send({0, protocol::Hello{1, std::nullopt}});
        return b;
    }
    Bot& operator[](std::size_t i) { return *bots_[i]; }
    std::size_t size() const { return bots_.size(); }
    void setPort(unsigned short port) { port_ = port; }

    // Takes what arrived for `b` within `wait`, then acts once if it may.
    void step(Bot& b, std::chrono::milliseconds wait) {
        while (auto m = b.ws->next(wait)) {
            wait = std::chrono::milliseconds(0);
            ++b.messages;
            if (std::holds_alternative<protocol::Snapshot>(m->body)) ++b.snapshots;
            if (!b.seat.onMessage(*m)) resume(b);
        }
        if (auto action = b.seat.next()) b.ws->send(*action);
    }

    void resume(Bot& b) {
        b.ws = std::make_unique<WsTestClient>(io_, port_);
        b.ws->send({b.seat.lastSeq(), protocol::Hello{1, b.seat.token()}});
        b.seat.linkRenewed();
    }

    // Plays until every bot saw `matches` matches end; `between` runs after each round
    // (to kill the server, drop a link...). False when the time ran out.
    bool playToTheEnd(std::chrono::seconds limit, std::uint64_t matches = 1,
                      const std::function<void()>& between = {}) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            bool allOver = true;
            for (auto& b : bots_) {
                step(*b, std::chrono::milliseconds(1));
                if (b->seat.checks().matchesOver < matches) allOver = false;
            }
            if (allOver) return true;
            if (between) between();
        }
        return false;
    }

    void expectCleanChecks() {
        for (auto& b : bots_) {
            const auto& c = b->seat.checks();
            EXPECT_EQ(c.gaps, 0u);
            EXPECT_EQ(c.duplicates, 0u);
            EXPECT_EQ(c.diceFailures, 0u);
            EXPECT_EQ(c.matchesVerified, c.matchesOver);
            for (const auto& p : c.problems) ADD_FAILURE() << p;
        }
    }

  private:
    boost::asio::io_context& io_;
    unsigned short port_;
    std::vector<std::unique_ptr<Bot>> bots_;
};

// A create message for the colours, the computer's seats by level.
inline protocol::ClientMessage createRoom(std::vector<protocol::Colour> colours,
                                          std::vector<protocol::ComputerSeat> computer = {}) {
    protocol::Create c;
    c.colours = std::move(colours);
    c.computer = std::move(computer);
    c.name = "Host";
    c.avatar = 1;
    return {0, c};
}

}  // namespace server::testing
