#pragma once
// A nats-server of its own per test, and nodes on it: each node a link, its leases and
// its room log, all on the test's one loop (as the room server's nodes each run on one).

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cluster/nats_link.h"
#include "cluster/room_leases.h"
#include "cluster/room_log.h"
#include "support/nats_server_process.h"

namespace cluster_test {

using namespace std::chrono_literals;

inline constexpr cluster::LeaseTimes kShortLease{1200ms, 300ms};

struct TestNode {
    std::string name;
    std::unique_ptr<cluster::NatsLink> link;
    std::unique_ptr<cluster::RoomLeases> leases;
    std::unique_ptr<cluster::RoomLog> log;
    std::set<std::string> lost;  ///< rooms the leases reported lost
    std::vector<std::pair<std::string, cluster::Owner>> lapsed;
    bool ticking = true;  ///< false: as if the node's process were paused
};

class ClusterTest : public ::testing::Test {
  protected:
    TestNode& addNode(const std::string& name) {
        auto node = std::make_unique<TestNode>();
        TestNode* raw = node.get();
        raw->name = name;
        raw->link = std::make_unique<cluster::NatsLink>(
            cluster::LinkOptions{nats.url(), name, std::chrono::milliseconds(2000), 2},
            loop.poster());
        raw->leases = std::make_unique<cluster::RoomLeases>(
            *raw->link, "test_owners", name, "ws://" + name + "/ws", kShortLease, 1,
            cluster::RoomLeases::Events{
                [raw](const std::string& code) { raw->lost.insert(code); },
                [raw](const std::string& code, const cluster::Owner& owner) {
                    raw->lapsed.emplace_back(code, owner);
                }});
        raw->log = std::make_unique<cluster::RoomLog>(
            *raw->link, cluster::LogNames{}, 1,
            [raw](const std::string& code) { return raw->leases->mayWrite(code); });
        nodes.push_back(std::move(node));
        return *raw;
    }

    // Runs the loop, ticking every node's leases but the paused ones.
    bool run(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        return loop.runUntil(done, limit, [this] {
            for (auto& node : nodes) {
                if (node->ticking) node->leases->tick();
            }
        });
    }
    void runFor(std::chrono::milliseconds span) {
        auto end = std::chrono::steady_clock::now() + span;
        run([end] { return std::chrono::steady_clock::now() >= end; }, span + 1000ms);
    }

    bool claim(TestNode& node, const std::string& code) {
        bool claimed = node.leases->claim(code);
        if (claimed) node.log->openNew(code, 1);
        return claimed;
    }

    // Commits one room's events (numbered on from `first`) with a snapshot; true when kept.
    bool commit(TestNode& node, const std::string& code, std::uint64_t first,
                const std::vector<std::string>& texts, const std::string& snapshot) {
        cluster::RoomCommit c{code, {}, snapshot};
        for (const std::string& text : texts) c.events.push_back({first++, text});
        return node.log->commit({c}).empty();
    }

    // Takes the room over at once, as after its lease lapsed, and reads it back. The
    // owner may renew between the look and the take: then it looks again.
    std::optional<cluster::RoomRecord> recoverOn(TestNode& node, const std::string& code) {
        std::optional<std::uint64_t> epoch;
        for (int attempt = 0; attempt < 5 && !epoch; ++attempt) {
            std::optional<cluster::Owner> from;
            EXPECT_TRUE(run([&] { return (from = node.leases->owner(code)).has_value(); }));
            if (!from) return std::nullopt;
            epoch = node.leases->takeOver(code, *from);
        }
        if (!epoch) return std::nullopt;
        return node.log->recover(code, *epoch);
    }

    static std::vector<std::string> textsOf(const std::vector<cluster::LoggedEvent>& events) {
        std::vector<std::string> out;
        for (const auto& event : events)
            out.push_back(std::to_string(event.seq) + ":" + event.text);
        return out;
    }

    void TearDown() override {
        // Leases and logs before their links.
        for (auto& node : nodes) {
            node->log.reset();
            node->leases.reset();
        }
        nodes.clear();
    }

    NatsServerProcess nats;
    TestLoop loop;
    std::vector<std::unique_ptr<TestNode>> nodes;
};

}  // namespace cluster_test
