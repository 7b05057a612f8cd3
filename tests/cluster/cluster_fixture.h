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
#include "nats_server_process.h"

namespace cluster_test {

using namespace std::chrono_literals;

inline constexpr cluster::LeaseTimes kShortLease{1200ms, 300ms};

struct TestNode {
    std::string name;
    std::unique_ptr<cluster::NatsLink> link;
    std::unique_ptr<cluster::RoomLeases> leases;
    std::unique_ptr<cluster::RoomLog> log;
    std::set<std::string> lost;    ///< rooms the leases reported lost
    std::set<std::string> fenced;  ///< rooms the log reported fenced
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
            [raw](const std::string& code) { return raw->leases->mayWrite(code); },
            cluster::RoomLog::Events{[raw](const std::string& code) { raw->fenced.insert(code); }});
        nodes.push_back(std::move(node));
        return *raw;
    }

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
        std::optional<bool> claimed;
        node.leases->claim(code, [&](bool ok) { claimed = ok; });
        EXPECT_TRUE(run([&] { return claimed.has_value(); }));
        if (claimed.value_or(false)) node.log->openNew(code, 1);
        return claimed.value_or(false);
    }

    std::optional<std::uint64_t> append(TestNode& node, const std::string& code,
                                        const std::string& data) {
        std::optional<std::optional<std::uint64_t>> result;
        node.log->append(code, data, [&](std::optional<std::uint64_t> seq) { result = seq; });
        EXPECT_TRUE(run([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    }

    // Takes the room over at once, as after its lease lapsed, and reads it back. The
    // owner may renew between the look and the take: then it looks again.
    std::optional<cluster::Recovered> recoverOn(TestNode& node, const std::string& code) {
        std::optional<std::optional<std::uint64_t>> epoch;
        for (int attempt = 0; attempt < 5 && !(epoch && *epoch); ++attempt) {
            std::optional<cluster::Owner> from;
            EXPECT_TRUE(run([&] { return (from = node.leases->owner(code)).has_value(); }));
            if (!from) return std::nullopt;
            epoch.reset();
            node.leases->takeOver(code, *from, [&](std::optional<std::uint64_t> e) { epoch = e; });
            EXPECT_TRUE(run([&] { return epoch.has_value(); }));
        }
        if (!epoch || !*epoch) return std::nullopt;
        std::optional<std::optional<cluster::Recovered>> recovered;
        node.log->recover(code, **epoch,
                          [&](std::optional<cluster::Recovered> r) { recovered = std::move(r); });
        EXPECT_TRUE(run([&] { return recovered.has_value(); }));
        return recovered.value_or(std::nullopt);
    }

    std::vector<std::string> dataOf(const std::vector<cluster::LoggedEvent>& events) {
        std::vector<std::string> out;
        for (const auto& event : events) out.push_back(event.data);
        return out;
    }

    NatsServerProcess nats;
    TestLoop loop;
    std::vector<std::unique_ptr<TestNode>> nodes;

    void TearDown() override {
        // Leases and logs before their links; the links before the loop.
        for (auto& node : nodes) {
            node->log.reset();
            node->leases.reset();
        }
        nodes.clear();
    }
};

}  // namespace cluster_test
