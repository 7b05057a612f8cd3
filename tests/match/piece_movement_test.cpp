// The sixteen moves: a normal move, an entry on a six, a piece in the yard without a six,
// an exact entry into the house, refusals and their turn rule, the next colour by mode,
// and the animation's duration.
#include <gtest/gtest.h>

#include "match/square_sensor.h"
#include "match_fixture.h"
#include "platform/reflect/json.h"

namespace match_test {
namespace {

using nlohmann::json;

bool dieWorks(MatchFixture& f) {
    return f.object("Dice").getComponent<platform::Button>()->interactable;
}

TEST(PieceMovementTest, NormalMoveAdvancesHandsOnAndLandsOnItsSquare) {
    MatchFixture f(4);
    f.place(Colour::Red, 0, 2);
    f.set("selectDiceNumAnimation", 3);
    f.object("RED PLAYER 2 Border").setActive(true);
    f.game().pieceButton(Colour::Red, 1)->interactable = true;
    f.call("RedPlayer1Movement");
    EXPECT_EQ(f.get("redPlayer1Steps"), 5);
    EXPECT_EQ(f.get("playerTurn"), "BLUE");
    EXPECT_EQ(f.get("currentPlayerName"), "RED PLAYER 1");
    EXPECT_FALSE(f.shown("RED PLAYER 2 Border"));
    EXPECT_FALSE(f.game().pieceButton(Colour::Red, 1)->interactable);
    f.settle();
    EXPECT_EQ(f.object("RED PLAYER 1").position(), f.object("Red Sq 4").position());
    EXPECT_EQ(match::squareRecord(f.engine().services(), Colour::Red, 0), "Red Sq 4");
    EXPECT_EQ(f.get("currentPlayer"), "Red Sq 4");
    // Turn resolution ran at the end of the move: the die waits at blue's yard.
    EXPECT_TRUE(dieWorks(f));
    EXPECT_EQ(f.object("Dice").position(), f.object("Blue Anchor").position());
}

TEST(PieceMovementTest, ASixKeepsTheTurn) {
    MatchFixture f;
    f.place(Colour::Red, 0, 1);
    f.set("selectDiceNumAnimation", 6);
    f.call("RedPlayer1Movement");
    EXPECT_EQ(f.get("redPlayer1Steps"), 7);
    EXPECT_EQ(f.get("playerTurn"), "RED");
}

TEST(PieceMovementTest, EntryOnASixLandsOnTheStartSquare) {
    MatchFixture f;
    f.set("selectDiceNumAnimation", 6);
    f.set("playerTurn", "YELLOW");
    f.call("YellowPlayer3Movement");
    EXPECT_EQ(f.get("yellowPlayer3Steps"), 1);
    EXPECT_EQ(f.get("playerTurn"), "YELLOW");
    EXPECT_EQ(f.get("currentPlayerName"), "YELLOW PLAYER 3");
    f.settle();
    EXPECT_EQ(f.object("YELLOW PLAYER 3").position(), f.object("Yellow Sq 0").position());
    EXPECT_EQ(match::squareRecord(f.engine().services(), Colour::Yellow, 2), "Yellow Sq 0");
}

TEST(PieceMovementTest, AYardPieceWithoutASixStaysAndNothingIsResolved) {
    MatchFixture f;
    f.set("selectDiceNumAnimation", 5);
    f.object("Dice").getComponent<platform::Button>()->interactable = false;
    f.call("RedPlayer2Movement");
    EXPECT_EQ(f.get("redPlayer2Steps"), 0);
    EXPECT_EQ(f.get("playerTurn"), "RED");
    EXPECT_EQ(f.get("currentPlayerName"), "none");
    EXPECT_FALSE(dieWorks(f));
    EXPECT_EQ(f.engine().tweens().active(), 0u);
}

TEST(PieceMovementTest, ExactEntryReachesTheHouseAndKeepsTheTurn) {
    MatchFixture f(4);
    f.place(Colour::Green, 1, 7);
    f.set("playerTurn", "GREEN");
    f.set("currentPlayerName", "BLUE PLAYER 2");
    f.set("selectDiceNumAnimation", 3);
    f.call("GreenPlayer2Movement");
    EXPECT_EQ(f.get("greenPlayer2Steps"), 10);
    EXPECT_EQ(f.get("playerTurn"), "GREEN");
    EXPECT_EQ(f.get("totalGreenInHouse"), 1);
    EXPECT_TRUE(f.logged("Great job...."));
    EXPECT_FALSE(f.game().pieceButton(Colour::Green, 1)->enabled());
    EXPECT_EQ(f.get("currentPlayerName"), "BLUE PLAYER 2");
    f.settle();
    EXPECT_EQ(f.object("GREEN PLAYER 2").position(), f.object("Green Sq 9").position());
}

struct RefusalCase {
    std::string turn;
    std::array<int, 4> steps;  // piece 1 is the one clicked
    int roll;
    std::string line;
    std::string turnAfter;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, LogsWhatIsNeededAndAppliesTheTurnRule) {
    const RefusalCase& c = GetParam();
    MatchFixture f(4);
    for (int p = 0; p < 4; ++p) f.place(Colour::Red, p, c.steps[static_cast<size_t>(p)]);
    f.set("playerTurn", c.turn);
    f.set("selectDiceNumAnimation", c.roll);
    f.object("Dice").getComponent<platform::Button>()->interactable = false;
    f.call("RedPlayer1Movement");
    EXPECT_TRUE(f.logged(c.line));
    EXPECT_EQ(f.get("redPlayer1Steps"), c.steps[0]);
    EXPECT_EQ(f.get("playerTurn"), c.turnAfter);
    EXPECT_TRUE(dieWorks(f)) << "turn resolution runs at once";
    EXPECT_EQ(f.engine().tweens().active(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(
        // Too far: the others are all in the yard and the roll is not a six: turn passes.
        RefusalCase{"RED", {8, 0, 0, 0}, 4, "You need 2steps to enter into the house", "BLUE"},
        // Another piece is out: the colour keeps the turn.
        RefusalCase{"RED", {8, 0, 3, 0}, 4, "You need 2steps to enter into the house", "RED"},
        // A six keeps it too, also for a piece already in the house.
        RefusalCase{"RED", {10, 0, 0, 0}, 6, "You need 0steps to enter into the house", "RED"},
        // Not red's turn: refused the same way, the rule looks at red's pieces.
        RefusalCase{"GREEN", {4, 0, 0, 0}, 2, "You need 6steps to enter into the house", "BLUE"},
        RefusalCase{"GREEN", {4, 5, 0, 0}, 2, "You need 6steps to enter into the house", "GREEN"},
        // A decided match stays decided: a refusal hands no colour the turn.
        RefusalCase{"none", {4, 0, 0, 0}, 2, "You need 6steps to enter into the house", "none"}));

struct NextCase {
    int mode;
    Colour mover;
    std::string next;
};

class NextColour : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextColour, FollowsTheModesTurnOrder) {
    const NextCase& c = GetParam();
    MatchFixture f(c.mode);
    f.place(c.mover, 0, 1);
    f.set("playerTurn", match::colourToken(c.mover));
    f.set("selectDiceNumAnimation", 2);
    f.call(match::capitalWord(c.mover) + "Player1Movement");
    EXPECT_EQ(f.get("playerTurn"), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, NextColour,
    ::testing::Values(NextCase{2, Colour::Red, "GREEN"}, NextCase{2, Colour::Green, "RED"},
                      NextCase{2, Colour::Blue, "BLUE"},  // not in play
                      NextCase{3, Colour::Blue, "YELLOW"}, NextCase{3, Colour::Yellow, "RED"},
                      NextCase{3, Colour::Red, "BLUE"}, NextCase{4, Colour::Green, "YELLOW"},
                      NextCase{4, Colour::Yellow, "RED"}));

TEST(PieceMovementTest, ASinglePositionMoveOf250UnitsLastsTwoSeconds) {
    MatchFixture f;
    f.place(Colour::Red, 0, 1);
    const auto target = f.object("Red Sq 1").position();
    f.object("RED PLAYER 1").setPosition({target.x - 250.f, target.y, 0});
    f.set("selectDiceNumAnimation", 1);
    f.call("RedPlayer1Movement");
    int frames = 0;
    while (f.engine().tweens().active() > 0 && frames < 200) {
        f.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 60);  // 2.0 s at 30 frames a second
    EXPECT_EQ(f.object("RED PLAYER 1").position(), target);
}

TEST(PieceMovementTest, AMoveWithoutARollIsRefusedSafely) {
    MatchFixture f;
    f.place(Colour::Red, 0, 3);
    f.call("RedPlayer1Movement");  // selectDiceNumAnimation is still 0
    EXPECT_EQ(f.get("redPlayer1Steps"), 3);
    EXPECT_EQ(f.engine().tweens().active(), 0u);
}

}  // namespace
}  // namespace match_test
