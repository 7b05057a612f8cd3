/*
 * Plays both ends of a WebSocket link without a real server. The game's end is the link returned
 * by open(); the server's end is net.last(), which accepts, delivers and drops. What the server
 * does waits as events until the link's take() collects them, and only then does the link's state
 * follow.
 */
#include "platform/net/scripted_network.h"

#include <gtest/gtest.h>

namespace {

using platform::LinkEvent;
using platform::ScriptedNetwork;
using State = platform::WebSocketLink::State;
using Kind = LinkEvent::Kind;

TEST(ScriptedNetwork, FramesSentWhileConnectingGoOutOnceOpenAndEventsComeInOrder) {
    ScriptedNetwork net;
    auto link = net.open("ws://server/ws");
    ASSERT_EQ(net.last()->url(), "ws://server/ws");
    link->send("hello");
    EXPECT_EQ(link->state(), State::Connecting);
    // The frame is held back, not lost: it shows up in takeSent() at the end, once the link is
    // open.
    EXPECT_TRUE(net.last()->takeSent().empty());
    net.last()->accept();
    net.last()->deliver("welcome");
    EXPECT_EQ(link->state(), State::Connecting) << "state changes only in take()";
    auto events = link->take();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Opened);
    EXPECT_EQ(events[1].text, "welcome");
    EXPECT_EQ(link->state(), State::Open);
    EXPECT_EQ(net.last()->takeSent(), std::vector<std::string>{"hello"});
}

TEST(ScriptedNetwork, ADropEndsTheLinkAndNothingFollowsIt) {
    ScriptedNetwork net;
    auto link = net.open("ws://server/ws");
    net.last()->accept();
    net.last()->drop(1006, "gone");
    net.last()->deliver("late");
    auto events = link->take();
    // Only the opening and the drop arrive; the text delivered after the drop is discarded.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, Kind::Closed);
    EXPECT_EQ(events[1].closeCode, 1006);
    EXPECT_EQ(link->state(), State::Closed);
    link->send("dropped");
    EXPECT_TRUE(net.last()->takeSent().empty());
}

TEST(ScriptedNetwork, AnUnreachableServerClosesTheLinkAtOnceAndDestroyingALinkClosesIt) {
    ScriptedNetwork net;
    net.setUnreachable(true);
    auto refused = net.open("ws://server/ws");
    auto events = refused->take();
    // A refused link reports a close with no opening before it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Closed);
    net.setUnreachable(false);
    auto link = net.open("ws://server/ws");
    net.last()->accept();
    link.reset();
    // The server's end can still be questioned after the link object is destroyed.
    EXPECT_TRUE(net.last()->closedByGame());
    EXPECT_FALSE(net.last()->linkAlive());
}

}  // namespace
