/*
 * Plays several nodes against one real server to check who owns a room and for how long. A node
 * claims a room at epoch 1, renews it through its ticks and may write while its lease holds. When
 * the ticks stop, the lease runs out, another node is told and takes the room over at the next
 * epoch. Tests pause a node by clearing its ticking flag, and wait by running the shared loop,
 * which also delivers the reports. The last test covers the directory that finds a room by key.
 */
#include "cluster/room_leases.h"

#include "cluster/room_directory.h"

#include "cluster_fixture.h"

namespace cluster_test {
namespace {

using RoomLeasesTest = ClusterTest;

TEST_F(RoomLeasesTest, ACodeIsClaimedByOneNodeOnlyAndEveryNodeSeesItsOwner) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    EXPECT_TRUE(claim(a, "ABCDEF"));
    EXPECT_FALSE(claim(b, "ABCDEF"));  // taken, though b may not have seen it yet
    // A node learns of another's claim through the loop, so b has to run before it can name the
    // owner.
    ASSERT_TRUE(run([&] { return b.leases->owner("ABCDEF").has_value(); }));
    cluster::Owner seen = *b.leases->owner("ABCDEF");
    EXPECT_EQ(seen.node, "a");
    EXPECT_EQ(seen.url, "ws://a/ws");
    EXPECT_EQ(seen.epoch, 1u);
    EXPECT_TRUE(a.leases->mayWrite("ABCDEF"));
    EXPECT_FALSE(b.leases->mayWrite("ABCDEF"));
    EXPECT_TRUE(claim(b, "GHJKMN"));
}

TEST_F(RoomLeasesTest, ARenewedLeaseDoesNotLapse) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    // Three lease lengths, 3600 ms in all. Without the renewals every 300 ms the lease would have
    // run out well within that time.
    runFor(3 * kShortLease.lease);
    EXPECT_TRUE(b.lapsed.empty());
    EXPECT_TRUE(a.lost.empty());
    EXPECT_TRUE(a.leases->mayWrite("ABCDEF"));
}

TEST_F(RoomLeasesTest, APausedOwnerIsFencedTakenOverAndToldWhenItWakes) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    a.ticking = false;  // a stops renewing, as a process stopped by SIGSTOP
    auto paused = std::chrono::steady_clock::now();
    ASSERT_TRUE(run([&] { return !b.lapsed.empty(); }, 5000ms));
    // The lapse must not be reported before a full lease of 1200 ms has passed since the pause.
    EXPECT_GE(std::chrono::steady_clock::now() - paused, kShortLease.lease);
    // a has not ticked since the pause, so this answer has to come from the time that has passed
    // and not from a message.
    EXPECT_FALSE(a.leases->mayWrite("ABCDEF"));  // a fenced itself before the lapse

    auto [code, from] = b.lapsed.front();
    EXPECT_EQ(code, "ABCDEF");
    EXPECT_EQ(from.node, "a");
    // The new epoch is one above that of the owner taken from, here 1 + 1.
    EXPECT_EQ(b.leases->takeOver(code, from), 2u);
    EXPECT_TRUE(b.leases->mayWrite(code));

    a.ticking = true;  // a wakes: its renewal is refused and it drops the room
    ASSERT_TRUE(run([&] { return a.lost.count(code) == 1; }));
    EXPECT_FALSE(a.leases->mayWrite(code));
    // Being told of the loss and seeing the new owner are separate steps, so the second gets its
    // own wait.
    ASSERT_TRUE(run([&] { return a.leases->owner(code)->node == "b"; }));
    EXPECT_EQ(a.leases->owner(code)->epoch, 2u);
}

TEST_F(RoomLeasesTest, OnlyOneOfTwoNodesTakingTheSameLapsedRoomWinsIt) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    TestNode& c = addNode("c");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    // Both rivals need the owner's entry first, so that they try to take over from the same state.
    ASSERT_TRUE(run([&] { return b.leases->owner("ABCDEF") && c.leases->owner("ABCDEF"); }));
    a.ticking = false;  // no renewal between the look and the takes
    cluster::Owner from = *b.leases->owner("ABCDEF");
    std::optional<std::uint64_t> byB, byC;
    // takeOver blocks until it has an answer, so the second take needs its own thread to overlap
    // with the first. Each node uses its own link, and byC is read after the join.
    std::thread other([&] { byC = c.leases->takeOver("ABCDEF", from); });
    byB = b.leases->takeOver("ABCDEF", from);
    other.join();
    // Exactly one take gives an epoch: the test fails if both win and also if neither does.
    EXPECT_NE(byB.has_value(), byC.has_value());
}

TEST_F(RoomLeasesTest, ARoomIsReportedLapsedToOneNodeFirst) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    TestNode& c = addNode("c");
    // b and c must each be seen alive: each owns a room of its own.
    ASSERT_TRUE(claim(b, "BBBBBB"));
    ASSERT_TRUE(claim(c, "CCCCCC"));
    for (const char* code : {"ABCDEF", "GHJKMN", "PQRSTU", "VWXYZ2"}) ASSERT_TRUE(claim(a, code));
    // Two renewal periods, 600 ms, let b and c renew and hear of each other before a goes quiet.
    runFor(kShortLease.renewEvery * 2);
    a.ticking = false;
    // The wait ends at four reports in total. As the loop below finds no code twice, those four
    // are a's four rooms.
    ASSERT_TRUE(run([&] { return b.lapsed.size() + c.lapsed.size() == 4; }, 5000ms));
    // Reported first to the preferred node only: each room once, no room twice.
    std::set<std::string> codes;
    for (TestNode* node : {&b, &c}) {
        for (auto& [code, owner] : node->lapsed) EXPECT_TRUE(codes.insert(code).second) << code;
    }
}

TEST_F(RoomLeasesTest, BadNamesAndAnUnreachableServerAreRefusedWithWhatWasWrong) {
    try {
        // Nothing is expected to listen on port 1, and the error must name the address that was
        // tried.
        cluster::NatsLink link({"nats://127.0.0.1:1", "x", 500ms, 1}, loop.poster());
        FAIL() << "connected to nothing";
    } catch (const cluster::NatsError& e) {
        EXPECT_NE(std::string(e.what()).find("nats://127.0.0.1:1"), std::string::npos) << e.what();
    }
    // This link does connect, so the errors below come from the blank in the node's name and the
    // blank in its url.
    cluster::NatsLink link({nats.url(), "x", 2000ms, 1}, loop.poster());
    EXPECT_THROW(cluster::RoomLeases(link, "b", "bad name", "u", kShortLease, 1, {}),
                 cluster::NatsError);
    EXPECT_THROW(cluster::RoomLeases(link, "b", "n", "has space", kShortLease, 1, {}),
                 cluster::NatsError);
}

}  // namespace
}  // namespace cluster_test

namespace cluster_test {
namespace {

TEST_F(RoomLeasesTest, ANodeStartedAgainUnderItsNameTakesItsOldRoomsBackOnceTheyLapse) {
    TestNode& before = addNode("a");
    ASSERT_TRUE(claim(before, "ABCDEF"));
    before.ticking = false;  // killed: its leases are renewed no more
    // Shares the name but not the leases: it has to wait for the lapse like any other node, and
    // its take-over raises the epoch to 2.
    TestNode& again = addNode("a");
    ASSERT_TRUE(run([&] { return !again.lapsed.empty(); }, 5000ms));
    EXPECT_EQ(again.lapsed.front().first, "ABCDEF");
    EXPECT_EQ(again.leases->takeOver("ABCDEF", again.lapsed.front().second), 2u);
}

TEST_F(RoomLeasesTest, ARoomDirectoryFindsTheRoomOfAKeyFromAnyNode) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    cluster::RoomDirectory mine(*a.link, "test_tokens", 1);
    cluster::RoomDirectory theirs(*b.link, "test_tokens", 1);
    mine.put({"k1", "k2"}, "ABCDEF");
    // The loop is not run between put and find, so the entry must be in place by the time put
    // returns.
    EXPECT_EQ(theirs.find("k2"), "ABCDEF");
    EXPECT_EQ(theirs.find("k3"), std::nullopt);
    mine.erase({"k1"});
    EXPECT_EQ(theirs.find("k1"), std::nullopt);
}

}  // namespace
}  // namespace cluster_test
