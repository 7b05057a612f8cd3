/*
 * Runs cluster nodes against a live NATS server and checks what the room log keeps. A node claims
 * a room, then commits numbered events together with a snapshot; peek returns the latest snapshot
 * with the events of its commit, and eventsOf lists the events from a given number on. Taking a
 * room over on another node reads that record, raises the epoch and shuts out the earlier writer.
 * The later tests cut a commit in half, let a lease run out, restart the server under a committing
 * thread and parse damaged records.
 */
#include "cluster/room_log.h"

#include <nats/nats.h>

#include <atomic>

#include "cluster/internal/record_format.h"
#include "cluster_fixture.h"

namespace cluster_test {
namespace {

using RoomLogTest = ClusterTest;
using Texts = std::vector<std::string>;

TEST_F(RoomLogTest, CommitsKeepEachRoomsEventsInOrderAndItsLatestSnapshot) {
    TestNode& a = addNode("a");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    ASSERT_TRUE(claim(a, "GHJKMN"));
    // The number the next event of each room must carry; every room counts on its own from 1.
    std::uint64_t next[2] = {1, 1};
    for (int round = 0; round < 10; ++round) {  // both rooms in each commit
        std::vector<cluster::RoomCommit> commits;
        for (int r = 0; r < 2; ++r) {
            cluster::RoomCommit c{r ? "GHJKMN" : "ABCDEF", {}, "snapshot " + std::to_string(round)};
            // Room r gets r + 1 events a round, so after ten rounds ABCDEF ends at 10 and GHJKMN
            // at 20, which leaves next at {11, 21}.
            for (int k = 0; k <= r; ++k)
                c.events.push_back({next[r]++, "e" + std::to_string(round)});
            commits.push_back(c);
        }
        ASSERT_TRUE(a.log->commit(commits).empty());
    }
    // A room twice in one commit (two batches gone together): both parts, in order.
    ASSERT_TRUE(a.log
                    ->commit({{"ABCDEF", {{next[0], "x"}}, "x"},
                              {"ABCDEF", {{next[0] + 1, "y"}}, "after y"}})
                    .empty());
    EXPECT_EQ(a.log->peek("ABCDEF")->snapshot, "after y");
    EXPECT_EQ(textsOf(a.log->eventsOf("ABCDEF", next[0])),
              (Texts{std::to_string(next[0]) + ":x", std::to_string(next[0] + 1) + ":y"}));
    Texts first, second;
    // Entries read "number:text". Round 3, for example, gives "4:e3" in the first room and "7:e3",
    // "8:e3" in the second.
    for (int round = 0; round < 10; ++round) {
        first.push_back(std::to_string(round + 1) + ":e" + std::to_string(round));
        second.push_back(std::to_string(2 * round + 1) + ":e" + std::to_string(round));
        second.push_back(std::to_string(2 * round + 2) + ":e" + std::to_string(round));
    }
    first.push_back("11:x");
    first.push_back("12:y");
    EXPECT_EQ(textsOf(a.log->eventsOf("ABCDEF", 1)), first);
    EXPECT_EQ(textsOf(a.log->eventsOf("GHJKMN", 1)), second);
    // The start number is included: from 19 on, the last two of 20 events come back.
    EXPECT_EQ(textsOf(a.log->eventsOf("GHJKMN", 19)), (Texts{"19:e9", "20:e9"}));
    std::optional<cluster::RoomRecord> record = a.log->peek("GHJKMN");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->snapshot, "snapshot 9");
    // The record carries the events of the last commit only, here the two of round 9.
    EXPECT_EQ(textsOf(record->last), (Texts{"19:e9", "20:e9"}));
}

TEST_F(RoomLogTest, ATakeOverReadsTheLastCommitAndFencesTheOldWriter) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    // What a's commits report for monitoring (called on the committing thread: this one).
    std::size_t snapshotsKept = 0, appends = 0;
    std::vector<std::string> fenced;
    // The callbacks hold references to the locals above, and plain counters are enough because no
    // other thread commits here.
    a.log->setReports({[&](std::size_t n, double ms) {
                           EXPECT_GE(ms, 0.0);
                           snapshotsKept += n;
                       },
                       [&](double ms) {
                           EXPECT_GE(ms, 0.0);
                           ++appends;
                       },
                       [&](const std::string& code) { fenced.push_back(code); }});
    ASSERT_TRUE(claim(a, "ABCDEF"));
    ASSERT_TRUE(commit(a, "ABCDEF", 1, {"one", "two"}, "after two"));
    ASSERT_TRUE(commit(a, "ABCDEF", 3, {"three"}, "after three"));
    // Both counts go up once per commit, not per event: the first commit brings two events but
    // adds one. The claim, made after setReports, adds nothing.
    EXPECT_EQ(snapshotsKept, 2u);
    EXPECT_EQ(appends, 2u);

    std::optional<cluster::RoomRecord> record = recoverOn(b, "ABCDEF");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->snapshot, "after three");
    EXPECT_EQ(record->epoch, 2u);
    EXPECT_EQ(textsOf(record->last), (Texts{"3:three"}));

    // a still holds a fresh lease by its own clock, yet its commit is refused: the
    // snapshot's revision moved on.
    EXPECT_TRUE(a.leases->mayWrite("ABCDEF"));
    EXPECT_FALSE(commit(a, "ABCDEF", 4, {"stale"}, "stale"));
    EXPECT_FALSE(commit(a, "ABCDEF", 4, {"stale"}, "stale"));  // and closed there since
    // Every refused commit is reported, the one on the already closed room too, so the code
    // appears twice.
    EXPECT_EQ(fenced, (std::vector<std::string>{"ABCDEF", "ABCDEF"}));
    EXPECT_EQ(snapshotsKept, 2u);
    // Number 4 is still free, because neither stale commit left an event behind.
    EXPECT_TRUE(commit(b, "ABCDEF", 4, {"four"}, "after four"));
    EXPECT_EQ(textsOf(b.log->eventsOf("ABCDEF", 1)),
              (Texts{"1:one", "2:two", "3:three", "4:four"}));
    EXPECT_EQ(b.log->peek("ABCDEF")->snapshot, "after four");
}

TEST_F(RoomLogTest, ACommitCutBetweenItsSnapshotAndItsEventsIsCompletedByTheTakeOver) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    ASSERT_TRUE(commit(a, "ABCDEF", 1, {"one"}, "after one"));
    // a dies after keeping the next snapshot and before appending its events.
    std::uint64_t revision = 0;
    {
        kvStore* kv = nullptr;
        ASSERT_EQ(js_KeyValue(&kv, a.link->jetStream(), a.log->snapshotBucketOf("ABCDEF").c_str()),
                  NATS_OK);
        kvEntry* entry = nullptr;
        // The revision read here is the condition for the publish below, so it must be fetched
        // after the last normal commit.
        ASSERT_EQ(kvStore_Get(&entry, kv, "ABCDEF"), NATS_OK);
        revision = kvEntry_Revision(entry);
        kvEntry_Destroy(entry);
        kvStore_Destroy(kv);
    }
    // A key's value lives on the subject $KV.bucket.key, so this publish replaces the snapshot
    // just as a key-value update would. The header makes the server accept it only while the given
    // revision is still the subject's last.
    cluster::Published cut =
        a.link->publishAndWait("$KV." + a.log->snapshotBucketOf("ABCDEF") + ".ABCDEF",
                               cluster::snapshotValue(1, "after three", {{2, "two"}, {3, "three"}}),
                               {{"Nats-Expected-Last-Subject-Sequence", std::to_string(revision)}});
    ASSERT_TRUE(cut.ok) << cut.error;
    // The snapshot is now ahead of the events: it carries 2 and 3, while the log ends at 1. The
    // take-over has to close this gap from the snapshot alone.
    EXPECT_EQ(textsOf(a.log->eventsOf("ABCDEF", 1)), (Texts{"1:one"}));

    std::optional<cluster::RoomRecord> record = recoverOn(b, "ABCDEF");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->snapshot, "after three");
    EXPECT_EQ(textsOf(b.log->eventsOf("ABCDEF", 1)), (Texts{"1:one", "2:two", "3:three"}));
    // Taken over again, nothing is appended twice.
    TestNode& c = addNode("c");
    b.ticking = false;
    ASSERT_TRUE(recoverOn(c, "ABCDEF"));
    // The snapshot still lists 2 and 3, so this take-over meets events that are already in the log
    // and must leave them alone.
    EXPECT_EQ(textsOf(c.log->eventsOf("ABCDEF", 1)), (Texts{"1:one", "2:two", "3:three"}));
}

TEST_F(RoomLogTest, ACommitWithoutAFreshLeaseOrOfAnUnknownRoomIsRefused) {
    TestNode& a = addNode("a");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    a.ticking = false;
    // The condition is never true, so this simply lets a whole lease period pass while a does not
    // tick.
    run([] { return false; }, kShortLease.lease);
    EXPECT_FALSE(commit(a, "ABCDEF", 1, {"late"}, "late"));
    EXPECT_TRUE(a.log->eventsOf("ABCDEF", 1).empty());
    // A claim alone records no snapshot, and the refused commit must not have left one either.
    EXPECT_FALSE(a.log->peek("ABCDEF"));
    a.log->openNew("GHJKMN", 1);  // a room it never claimed
    EXPECT_FALSE(commit(a, "GHJKMN", 1, {"x"}, "x"));
    EXPECT_FALSE(a.log->recover("PQRSTU", 2));  // nothing recorded: nothing to take
}

TEST_F(RoomLogTest, ANatsServerRestartLosesNoCommittedEvent) {
    TestNode& a = addNode("a");
    ASSERT_TRUE(claim(a, "ABCDEF"));
    Texts committed;
    std::uint64_t next = 1;
    // Moves on only after an accepted commit, so a refused number would be tried again by the next
    // call, and committed lists exactly what the log confirmed.
    auto commitOne = [&] {
        std::string text = "e" + std::to_string(next);
        if (commit(a, "ABCDEF", next, {text}, "after " + text)) {
            committed.push_back(std::to_string(next) + ":" + text);
            ++next;
        }
    };
    for (int i = 0; i < 10; ++i) commitOne();
    // Commits go on from another thread (the store writer's) while the server restarts:
    // each waits for NATS to come back and is kept once.
    std::atomic<bool> written{false};
    // Until the join, only this thread touches next and committed; the main thread watches the
    // atomic flag alone.
    std::thread writer([&] {
        for (int i = 0; i < 20; ++i) commitOne();
        written = true;
    });
    run([] { return false; }, 20ms);
    nats.stop();
    run([] { return false; }, 300ms);
    nats.startAgain();
    // This must stay an EXPECT: an ASSERT would leave the test before the join, and destroying a
    // joinable thread ends the process.
    EXPECT_TRUE(run([&] { return written.load(); }, 20000ms));  // renewing meanwhile
    writer.join();
    // Ten commits before and twenty during the restart use up 1 to 30, so 31 shows that none was
    // refused.
    EXPECT_EQ(next, 31u);
    EXPECT_EQ(textsOf(a.log->eventsOf("ABCDEF", 1)), committed);
    EXPECT_EQ(a.log->peek("ABCDEF")->snapshot, "after e30");
}

TEST_F(RoomLogTest, ADamagedRecordIsRefusedWithWhatIsDamaged) {
    // Each text must raise a NatsError that names the room. ADD_FAILURE does not stop the loop, so
    // one text accepted by mistake still lets the others be tried.
    for (std::string bad : {"no header", "1 99\nshort", "1 0\nx 1\n"}) {
        try {
            cluster::parseRecord(bad, "ABCDEF");
            ADD_FAILURE() << bad;
        } catch (const cluster::NatsError& e) {
            EXPECT_NE(std::string(e.what()).find("room ABCDEF"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace cluster_test
