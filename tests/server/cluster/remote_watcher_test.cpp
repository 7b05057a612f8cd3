// A spectator linked to a node that does not hold the room watches it from there,
// through the room's subjects: no redirect, the room's owner counts it in the presence,
// and it sees the whole match, every event once and in order, the dice verified.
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

}  // namespace
}  // namespace server::testing
