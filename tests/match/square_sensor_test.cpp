// Square sensors: the record follows the squares a moving piece enters and ends with the
// square it stops on; other pieces do not count; a new match scene starts at "none".
#include <gtest/gtest.h>

#include "match/square_sensor.h"
#include "match_fixture.h"

namespace match_test {
namespace {

// Step n stands on square n - 1: the piece starts at step 1 on "Blue Sq 0", and a roll of 5 takes
// it to step 6 on "Blue Sq 5".
TEST(SquareSensorTest, FollowsEachSquareEnteredAndEndsOnTheLast) {
    MatchFixture f;
    f.place(Colour::Blue, 2, 1);
    // Lets the sensor record the starting square, which is the first entry expected in the list.
    f.frame();
    f.set("playerTurn", "BLUE");
    f.set("selectDiceNumAnimation", 5);
    f.call("BluePlayer3Movement");
    std::vector<std::string> seen{match::squareRecord(f.engine().services(), Colour::Blue, 2)};
    // The limit of 300 frames ends the loop even if the move never finishes.
    for (int i = 0; i < 300 && f.engine().tweens().active() > 0; ++i) {
        f.frame();
        const std::string& now = match::squareRecord(f.engine().services(), Colour::Blue, 2);
        // Adds only changes, so a skipped square, a wrong order or a reset on the way would alter
        // the list.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Blue Sq 0", "Blue Sq 1", "Blue Sq 2", "Blue Sq 3",
                                              "Blue Sq 4", "Blue Sq 5"}));
}

// Red 2 goes from step 1 to step 3, where red 1 already stands. Both are red, so no capture
// interferes, and both records should read "Red Sq 2".
TEST(SquareSensorTest, APieceLandingOnAnotherLeavesTheStandingPiecesRecord) {
    MatchFixture f;
    f.place(Colour::Red, 0, 3);
    f.frame();
    f.place(Colour::Red, 1, 1);
    f.frame();
    f.set("selectDiceNumAnimation", 2);
    f.call("RedPlayer2Movement");
    f.settle();
    EXPECT_EQ(match::squareRecord(f.engine().services(), Colour::Red, 1), "Red Sq 2");
    EXPECT_EQ(match::squareRecord(f.engine().services(), Colour::Red, 0), "Red Sq 2");
}

TEST(SquareSensorTest, OnlyObjectsTaggedBlocksCount) {
    MatchFixture f;
    auto* sensor = f.object("RED PLAYER 1").getComponent<match::SquareSensor>();
    ASSERT_NE(sensor, nullptr);
    // Calls the sensor directly, without moving anything, so only its filter is tested. A piece is
    // ignored, while a square counts whatever its colour.
    sensor->onTriggerEnter(f.object("GREEN PLAYER 2"));
    EXPECT_EQ(match::squareRecord(f.engine().services(), Colour::Red, 0), "none");
    sensor->onTriggerEnter(f.object("Green Sq 3"));
    EXPECT_EQ(match::squareRecord(f.engine().services(), Colour::Red, 0), "Green Sq 3");
}

// Records belong to the engine and not to the sensor objects, so old values would remain unless
// start() cleared them. "left over" makes a missing reset visible.
TEST(SquareSensorTest, ANewMatchStartsWithEveryRecordAtNone) {
    MatchFixture f(4);
    platform::Services& services = f.engine().services();
    for (Colour c : match::kColours)
        for (int p = 0; p < 4; ++p) match::squareRecord(services, c, p) = "left over";
    // The sensors start again, as in the engine's next match scene.
    f.engine().graph().walk([](platform::GameObject& o) {
        for (auto& c : o.components())
            if (auto* sensor = dynamic_cast<match::SquareSensor*>(c.get())) sensor->start();
    });
    for (Colour c : match::kColours)
        for (int p = 0; p < 4; ++p) EXPECT_EQ(match::squareRecord(services, c, p), "none");
}

// Red 1 at step 6 is on "Red Sq 5". Blue 1 is given the same record by hand, with no frame in
// between that could let its own sensor change it, and is named as the last mover so that turn
// resolution finds a capture.
TEST(SquareSensorTest, APieceSentHomeForgetsTheSquaresItCrossed) {
    MatchFixture f;
    f.place(Colour::Red, 0, 6);
    f.frame();
    f.set("currentPlayerName", "BLUE PLAYER 1");
    f.place(Colour::Blue, 0, 3);
    match::squareRecord(f.engine().services(), Colour::Blue, 0) =
        match::squareRecord(f.engine().services(), Colour::Red, 0);
    f.set("playerTurn", "GREEN");
    f.call("InitializeDice");  // captures red 1, which jumps home over red's squares
    // Gives the sensors time to react to the jump, so that a square recorded late would show.
    for (int i = 0; i < 3; ++i) f.frame();
    EXPECT_EQ(f.get("redPlayer1Steps"), 0);
    EXPECT_EQ(match::squareRecord(f.engine().services(), Colour::Red, 0), "none");
}

}  // namespace
}  // namespace match_test
