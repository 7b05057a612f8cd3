// Rooms over three room-server nodes on NATS: a node killed mid-match, a node paused
// past its leases, the NATS server restarted. Every room plays to its end, every bot
// sees each event once and in order, every match's dice verify, and the record kept in
// NATS holds each room's events without a gap.
#include <cstdio>
#include <cstdlib>

#include "cluster/nats_link.h"
#include "cluster/room_log.h"
#include "cluster_run.h"

namespace server::testing {
namespace {

// Short leases keep the test quick; the default lease is 9 s.
constexpr const char* kLeaseMs = "2000";

int roomsFromEnv(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : otherwise;
}

// Each room's record in NATS: events 1..N without a gap, N the last event its bot saw.
void expectWholeRecords(ClusterRun& run) {
    boost::asio::io_context unused;
    cluster::NatsLink link({run.nats.url(), "checker", 5000ms, 1}, [](std::function<void()>) {});
    cluster::RoomLog log(link, cluster::LogNames{}, 1, [](const std::string&) { return false; });
    for (auto& p : run.players()) {
        std::vector<cluster::LoggedEvent> events = log.eventsOf(p->seat.code(), 1);
        ASSERT_FALSE(events.empty()) << p->seat.code();
        for (std::size_t i = 0; i < events.size(); ++i) {
            ASSERT_EQ(events[i].seq, i + 1) << p->seat.code();
        }
        EXPECT_EQ(events.back().seq, p->seat.lastSeq()) << p->seat.code();
    }
}

TEST(RoomsOverNats, ANodeKilledMidMatchLosesNoRoomAndNoEvent) {
    const int rooms = roomsFromEnv("LUDO_CLUSTER_ROOMS", 60);
    ClusterRun run(3, kLeaseMs);
    run.createRooms(rooms);
    Clock::time_point killedAt{};
    int rounds = 0;
    ASSERT_TRUE(run.playToTheEnd(150s, [&] {
        if (++rounds != 300) return;
        run.node(0).stop(SIGKILL);
        run.node(0).alive = false;
        killedAt = Clock::now();
    })) << "not every room ended";
    ASSERT_NE(killedAt, Clock::time_point{}) << "the matches ended before the kill";
    Clock::time_point lastTakeover = killedAt;
    int moved = 0;
    for (auto& p : run.players()) {
        if (p->startedOn != 0) continue;
        ++moved;
        lastTakeover = std::max(lastTakeover, p->resumedAt);
    }
    std::printf("%d rooms, %d on the killed node: the last resumed %.2f s after the kill\n", rooms,
                moved, std::chrono::duration<double>(lastTakeover - killedAt).count());
    run.expectCleanChecks();
    expectWholeRecords(run);
    // The survivors' figures: every room held by one of them, the killed node's taken
    // over (less any that moved on again), and every commit's snapshot and append counted.
    // (A survivor that stopped itself, its leases lapsed under load, leaves them unknown.)
    for (int i = 1; i < run.nodeCount(); ++i) {
        if (run.node(i).running()) continue;
        std::printf("node %d stopped itself: its figures are not checked\n", i);
        return;
    }
    double held = 0, takenOver = 0, lost = 0;
    for (int i = 1; i < run.nodeCount(); ++i) {
        held += run.metric(i, "ludo_cluster_leases_held");
        takenOver += run.metric(i, "ludo_cluster_takeovers_total");
        lost += run.metric(i, "ludo_cluster_rooms_lost_total");
        EXPECT_GT(run.metric(i, "ludo_cluster_snapshot_writes_total"), 0) << "node " << i;
        EXPECT_GT(run.metric(i, "ludo_cluster_stream_append_ms_count"), 0) << "node " << i;
        EXPECT_GT(run.metric(i, "ludo_cluster_snapshot_write_ms_count"), 0) << "node " << i;
        EXPECT_EQ(run.metric(i, "ludo_cluster_fenced_writes_total"), 0) << "node " << i;
        EXPECT_EQ(run.metric(i, "ludo_cluster_nats_reconnects_total"), 0) << "node " << i;
    }
    EXPECT_EQ(held, rooms);
    EXPECT_EQ(takenOver - lost, moved);
}

TEST(RoomsOverNats, ANodePausedPastItsLeasesIsFencedOffWhenItWakes) {
    ClusterRun run(3, kLeaseMs);
    run.createRooms(roomsFromEnv("LUDO_CLUSTER_PAUSED_ROOMS", 30));
    int rounds = 0;
    Clock::time_point pausedAt{};
    ASSERT_TRUE(run.playToTheEnd(120s, [&] {
        ++rounds;
        if (rounds == 200) {
            run.node(0).signal(SIGSTOP);
            run.node(0).alive = false;
            pausedAt = Clock::now();
        }
        if (pausedAt != Clock::time_point{} && Clock::now() - pausedAt > 5s) {
            run.node(0).signal(SIGCONT);  // twice its lease later
            pausedAt = Clock::time_point::max();
        }
    }));
    // Woken, it found its leases gone: it writes nothing more (it stops itself at its
    // first commit for a lost room, or has dropped them all).
    run.expectCleanChecks();
    expectWholeRecords(run);
}

TEST(RoomsOverNats, ANatsServerRestartMidMatchLosesNoAcceptedEvent) {
    ClusterRun run(3, kLeaseMs);
    run.createRooms(roomsFromEnv("LUDO_CLUSTER_RESTART_ROOMS", 30));
    int rounds = 0;
    ASSERT_TRUE(run.playToTheEnd(120s, [&] {
        if (++rounds == 200) run.nats.restart();
    }));
    run.expectCleanChecks();
    expectWholeRecords(run);
    // A node whose leases lapsed while NATS was away stopped itself; those still serving
    // reconnected.
    int serving = 0;
    for (int i = 0; i < run.nodeCount(); ++i) {
        if (!run.node(i).running()) continue;
        ++serving;
        EXPECT_GE(run.metric(i, "ludo_cluster_nats_reconnects_total"), 1) << "node " << i;
    }
    EXPECT_GE(serving, 1);
}

}  // namespace
}  // namespace server::testing
