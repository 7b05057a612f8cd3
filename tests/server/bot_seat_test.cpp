// A bot's seat after a lost link: it proposes nothing until the server has caught it up,
// then proposes again the action that may have been lost with the old link.
#include <gtest/gtest.h>

#include "server/bots/bot_seat.h"

namespace server::bots {
namespace {

using protocol::Colour;

TEST(BotSeat, AfterANewLinkWaitsForTheCatchUpThenProposesTheLostActionAgain) {
    BotSeat seat;
    protocol::Welcome welcome;
    welcome.code = "ABCDEF";
    welcome.seat = Colour::Red;
    welcome.token = "t";
    seat.onMessage({0, welcome});
    protocol::Lobby playing;
    playing.room.phase = protocol::Phase::Playing;
    seat.onMessage({1, playing});
    seat.onMessage({2, protocol::Turn{Colour::Red, 30000, protocol::Actor::Person}});
    const auto roll = seat.next();
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->seq, 2u);
    EXPECT_FALSE(seat.next());  // not twice for one event

    seat.linkRenewed();  // the roll may be lost with the old link
    EXPECT_FALSE(seat.next());
    seat.onMessage({0, welcome});
    EXPECT_FALSE(seat.next());
    EXPECT_FALSE(seat.takeResumed());
    seat.onMessage({2, protocol::Presence{}});
    EXPECT_TRUE(seat.takeResumed());
    EXPECT_FALSE(seat.takeResumed());
    const auto again = seat.next();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *roll);
}

}  // namespace
}  // namespace server::bots
