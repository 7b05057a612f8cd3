// A spectator linked to a node that does not hold the room watches it from there,
// through the room's subjects: no redirect, the room's owner counts it in the presence,
// and it sees the whole match, every event once and in order, the dice verified.
#include <cstdio>

#include "cluster_run.h"

namespace server::testing {
namespace {

TEST(RoomsOverNats, AWatcherOnAnotherNodeSeesTheWholeMatchThroughSubjects) {
    ClusterRun run(2, "2000");
    run.createRooms(1);  // on node 0
    const std::string code = run.players().front()->seat.code();

    boost::asio::io_context io;
    WsTestClient watcher(io, run.node(1).port());
    watcher.send({0, protocol::Hello{1, std::nullopt}});
    watcher.send({0, protocol::Watch{code}});
    bots::BotSeat seen;
    std::vector<protocol::ServerMessage> received;
    bool remoteCounted = false;
    auto drain = [&] {
        io.restart();
        io.poll();
        while (auto m = watcher.next(0ms)) {
            received.push_back(*m);
            seen.onMessage(*m);
        }
    };
    ASSERT_TRUE(run.playToTheEnd(60s, [&] {
        drain();
        if (!remoteCounted && run.metric(1, "ludo_cluster_remote_watchers") == 1)
            remoteCounted = true;
    }));
    // The last events may still be on their way to the watcher.
    const std::uint64_t last = run.players().front()->seat.lastSeq();
    for (auto until = Clock::now() + 5s; seen.lastSeq() < last && Clock::now() < until;) {
        drain();
        std::this_thread::sleep_for(5ms);
    }

    ASSERT_FALSE(received.empty());
    const auto* welcome = std::get_if<protocol::Welcome>(&received.front().body);
    ASSERT_NE(welcome, nullptr) << "the first frame is not a welcome (a redirect?)";
    EXPECT_TRUE(welcome->spectator);
    EXPECT_EQ(welcome->code, code);
    bool countedInPresence = false;
    for (const auto& m : received) {
        EXPECT_FALSE(std::holds_alternative<protocol::Redirect>(m.body));
        if (const auto* p = std::get_if<protocol::Presence>(&m.body))
            countedInPresence = countedInPresence || p->spectators == 1;
    }
    EXPECT_TRUE(countedInPresence) << "the owner's presence never counted the watcher";
    EXPECT_TRUE(remoteCounted);
    EXPECT_EQ(seen.lastSeq(), last);
    const auto& c = seen.checks();
    EXPECT_EQ(c.gaps, 0u);
    EXPECT_EQ(c.duplicates, 0u);
    EXPECT_EQ(c.matchesOver, 1u);
    EXPECT_EQ(c.matchesVerified, 1u);
    for (const auto& problem : c.problems) ADD_FAILURE() << problem;
    run.expectCleanChecks();

    // Gone, it is no longer counted.
    watcher.send({seen.lastSeq(), protocol::Leave{}});
    bool uncounted = false;
    for (auto until = Clock::now() + 5s; !uncounted && Clock::now() < until;) {
        drain();
        uncounted = run.metric(1, "ludo_cluster_remote_watchers") == 0;
    }
    EXPECT_TRUE(uncounted);
}

// A spectator on node 1 of a room on node 0, which is killed: the room moves, the
// spectator is told to connect again (4002), watches again from where it was, and sees
// the rest of the match without a gap, wherever the room went.
TEST(RoomsOverNats, AWatcherElsewhereFollowsTheRoomWhenItsNodeDies) {
    ClusterRun run(3, "2000");
    run.createRooms(1);  // on node 0
    const std::string code = run.players().front()->seat.code();

    boost::asio::io_context io;
    bots::BotSeat seen;
    std::unique_ptr<WsTestClient> watcher;
    int closedWith4002 = 0, watches = 0;
    auto watchAgain = [&] {
        watcher = std::make_unique<WsTestClient>(io, run.node(1).port());
        watcher->send({seen.lastSeq(), protocol::Hello{1, std::nullopt}});
        watcher->send({seen.lastSeq(), protocol::Watch{code}});
        ++watches;
    };
    watchAgain();
    Clock::time_point retryAt{};
    auto drain = [&] {
        io.restart();
        io.poll();
        if (!watcher) {
            if (Clock::now() >= retryAt) watchAgain();
            return;
        }
        while (auto m = watcher->next(0ms)) {
            if (const auto* e = std::get_if<protocol::Error>(&m->body); e && e->refused) {
                watcher.reset();  // the room is between owners: again shortly
                retryAt = Clock::now() + 200ms;
                return;
            }
            if (!seen.onMessage(*m)) {  // a gap: watch again from the last event
                watcher.reset();
                return;
            }
        }
        if (watcher->closed()) {
            closedWith4002 += watcher->closeCode() == 4002;
            watcher.reset();
        }
    };
    int rounds = 0;
    ASSERT_TRUE(run.playToTheEnd(90s, [&] {
        drain();
        if (++rounds == 150) {
            run.node(0).stop(SIGKILL);
            run.node(0).alive = false;
        }
    }));
    ASSERT_GT(rounds, 150) << "the match ended before the kill";
    const std::uint64_t last = run.players().front()->seat.lastSeq();
    for (auto until = Clock::now() + 5s; seen.lastSeq() < last && Clock::now() < until;) {
        drain();
        std::this_thread::sleep_for(5ms);
    }
    std::printf("the watcher watched %d times, %llu gaps resumed\n", watches,
                static_cast<unsigned long long>(seen.checks().gaps));
    EXPECT_GE(closedWith4002, 1);
    EXPECT_GE(watches, 2);
    EXPECT_EQ(seen.lastSeq(), last);
    const auto& c = seen.checks();
    EXPECT_EQ(c.gaps, 0u);
    EXPECT_EQ(c.duplicates, 0u);
    EXPECT_EQ(c.matchesOver, 1u);
    EXPECT_EQ(c.matchesVerified, 1u);
    run.expectCleanChecks();
}

}  // namespace
}  // namespace server::testing
