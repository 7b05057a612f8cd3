/*
 * Checks over a real server that what one node publishes for a room reaches another node's
 * subscriber on the same channel, and stops once the subscription is dropped.
 */
#include "cluster/room_channels.h"

#include "cluster_fixture.h"

namespace cluster_test {
namespace {

using RoomChannelsTest = ClusterTest;

TEST_F(RoomChannelsTest, AnotherNodeHearsARoomsEventsAndWatchersUntilItUnsubscribes) {
    TestNode& a = addNode("a");
    TestNode& b = addNode("b");
    std::vector<std::string> events, watchers;
    cluster::Subscription watching =
        cluster::subscribe(*b.link, cluster::Channel::events, "ABCDEF",
                           [&](std::string_view d) { events.emplace_back(d); });
    cluster::Subscription present =
        cluster::subscribe(*b.link, cluster::Channel::watchers, "ABCDEF",
                           [&](std::string_view d) { watchers.emplace_back(d); });
    // The condition is never true, so the loop simply runs for the full 100 ms.
    run([] { return false; }, 100ms);  // the subscriptions reach the server
    cluster::publish(*a.link, cluster::Channel::events, "ABCDEF", "rolled");
    // If this reached the subscriber, events would hold two entries and the wait for exactly one
    // would fail.
    cluster::publish(*a.link, cluster::Channel::events, "GHJKMN", "another room");
    cluster::publish(*a.link, cluster::Channel::watchers, "ABCDEF", "online");
    ASSERT_TRUE(run([&] { return events.size() == 1 && watchers.size() == 1; }));
    EXPECT_EQ(events.front(), "rolled");
    EXPECT_EQ(watchers.front(), "online");

    // Assigning an empty subscription destroys the old one, which ends it.
    watching = cluster::Subscription();
    cluster::publish(*a.link, cluster::Channel::events, "ABCDEF", "after");
    run([] { return false; }, 200ms);
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
}  // namespace cluster_test
