#include "cluster/room_log.h"

#include "cluster_fixture.h"

namespace cluster_test {
namespace {

using RoomLogTest = ClusterTest;

TEST_F(RoomLogTest, AppendsAreStoredInOrderAndEachDoneCarriesItsPosition) {
    TestNode& a = addNode("a");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    ASSERT_TRUE(claim(a, "GHJKMN"));
    std::vector<std::uint64_t> positions;
    int done = 0;
    for (int i = 0; i < 50; ++i) {  // sent without waiting: the log chains them
        a.log->append(i % 2 ? "GHJKMN" : "ABCDEF", "e" + std::to_string(i),
                      [&](std::optional<std::uint64_t> seq) {
                          ++done;
                          if (seq) positions.push_back(*seq);
                      });
    }
    ASSERT_TRUE(run([&] { return done == 50; }));
    EXPECT_EQ(positions.size(), 50u);
    std::vector<std::string> evens, odds;
    for (int i = 0; i < 50; i += 2) evens.push_back("e" + std::to_string(i));
    for (int i = 1; i < 50; i += 2) odds.push_back("e" + std::to_string(i));
    EXPECT_EQ(dataOf(a.log->readAll("ABCDEF")), evens);
    EXPECT_EQ(dataOf(a.log->readAll("GHJKMN")), odds);
}

TEST_F(RoomLogTest, ATakeOverReadsTheSnapshotAndTheTailAndFencesTheOldWriter) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    append(a, "ABCDEF", "one");
    std::optional<std::uint64_t> second = append(a, "ABCDEF", "two");
    ASSERT_TRUE(second);
    a.log->snapshot("ABCDEF", *second, "position after two");
    run([] { return false; }, 300ms);
    append(a, "ABCDEF", "three");
    append(a, "ABCDEF", "four");

    std::optional<cluster::Recovered> recovered = recoverOn(b, "ABCDEF");
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->snapshot, "position after two");
    EXPECT_EQ(recovered->snapshotUpTo, *second);
    EXPECT_EQ(dataOf(recovered->tail), (std::vector<std::string>{"three", "four"}));

    // a still believes it owns the room (its lease is fresh by its own clock), yet its
    // append is refused: the marker moved the room's subject on.
    EXPECT_FALSE(append(a, "ABCDEF", "stale"));
    EXPECT_EQ(a.fenced.count("ABCDEF"), 1u);
    EXPECT_TRUE(append(b, "ABCDEF", "five"));
    EXPECT_EQ(dataOf(b.log->readAll("ABCDEF")),
              (std::vector<std::string>{"one", "two", "three", "four", "five"}));
}

TEST_F(RoomLogTest, AStaleSnapshotIsRefusedAfterATakeOver) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    std::optional<std::uint64_t> one = append(a, "ABCDEF", "one");
    a.log->snapshot("ABCDEF", *one, "old");
    run([] { return false; }, 300ms);
    ASSERT_TRUE(recoverOn(b, "ABCDEF"));
    std::optional<std::uint64_t> two = append(b, "ABCDEF", "two");
    b.log->snapshot("ABCDEF", *two, "new");
    run([] { return false; }, 300ms);
    a.log->snapshot("ABCDEF", *one, "stale");
    ASSERT_TRUE(run([&] { return a.fenced.count("ABCDEF") == 1; }));

    TestNode& c = addNode("c");
    std::optional<cluster::Recovered> recovered = recoverOn(c, "ABCDEF");
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->snapshot, "new");
    EXPECT_TRUE(recovered->tail.empty());
}

TEST_F(RoomLogTest, ARoomWithoutSnapshotIsRecoveredFromItsWholeRecord) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    append(a, "ABCDEF", "one");
    append(a, "ABCDEF", "two");
    std::optional<cluster::Recovered> recovered = recoverOn(b, "ABCDEF");
    ASSERT_TRUE(recovered);
    EXPECT_TRUE(recovered->snapshot.empty());
    EXPECT_EQ(dataOf(recovered->tail), (std::vector<std::string>{"one", "two"}));
}

TEST_F(RoomLogTest, AnAppendWithoutAFreshLeaseIsRefused) {
    TestNode& a = addNode("a");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    a.ticking = false;
    run([] { return false; }, kShortLease.lease);
    EXPECT_FALSE(append(a, "ABCDEF", "late"));
    EXPECT_TRUE(a.log->readAll("ABCDEF").empty());
    a.log->openNew("GHJKMN", 1);  // a room it never claimed
    EXPECT_FALSE(append(a, "GHJKMN", "x"));
}

TEST_F(RoomLogTest, ANatsServerRestartLosesNoAcceptedAppend) {
    TestNode& a = addNode("a");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    std::vector<std::string> accepted;
    int answered = 0;
    auto send = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            std::string data = "e" + std::to_string(i);
            a.log->append("ABCDEF", data, [&, data](std::optional<std::uint64_t> seq) {
                ++answered;
                if (seq) accepted.push_back(data);
            });
        }
    };
    send(0, 20);
    ASSERT_TRUE(run([&] { return answered == 20; }));
    send(20, 30);  // some of these may be in flight while the server goes away
    nats.stop();
    send(30, 40);  // these wait in the client until the server is back
    run([] { return false; }, 300ms);
    nats.startAgain();
    ASSERT_TRUE(run([&] { return answered == 40; }, 15000ms));
    send(40, 50);
    ASSERT_TRUE(run([&] { return answered == 50; }, 15000ms));
    EXPECT_EQ(accepted.size(), 50u);
    EXPECT_EQ(dataOf(a.log->readAll("ABCDEF")), accepted);  // each once, in order
    EXPECT_TRUE(a.lost.empty());
}

}  // namespace
}  // namespace cluster_test
