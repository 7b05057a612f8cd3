// The computer's green: the first highlighted piece on a non-six, a uniform draw over
// the four pieces on a six (refused when it cannot move), the automatic roll in mode 2.
#include <gtest/gtest.h>

#include <array>

#include "match_fixture.h"
#include "platform/core/random.h"
#include "platform/reflect/json.h"

namespace match_test {
namespace {

using nlohmann::json;

// Mode 2 with a stored isAi of 1 makes green the computer. The fixture cannot be copied, so this
// must stay a plain returned temporary, which is built directly in the caller's variable.
MatchFixture computerMatch() {
    return MatchFixture(2, 1);
}

TEST(ComputerOpponentTest, DoesNothingWhenGreenIsAPerson) {
    MatchFixture f(2);
    f.place(Colour::Green, 0, 2);
    f.game().pieceButton(Colour::Green, 0)->interactable = true;
    f.set("playerTurn", "GREEN");
    f.set("selectDiceNumAnimation", 3);
    f.call("chooseGreenPlayerMovement");
    EXPECT_EQ(f.get("greenPlayer1Steps"), 2);
}

TEST(ComputerOpponentTest, OnANonSixMovesTheFirstHighlightedPiece) {
    MatchFixture f = computerMatch();
    f.place(Colour::Green, 1, 2);
    // Both highlighted pieces have room for a 3 (2 + 3 = 5 and 4 + 3 = 7 on a path of 10), so
    // their order decides. Piece 1 here is greenPlayer2Steps, as field names count from 1.
    f.place(Colour::Green, 3, 4);
    f.game().pieceButton(Colour::Green, 1)->interactable = true;
    f.game().pieceButton(Colour::Green, 3)->interactable = true;
    f.set("playerTurn", "GREEN");
    f.set("selectDiceNumAnimation", 3);
    f.call("chooseGreenPlayerMovement");
    EXPECT_EQ(f.get("greenPlayer2Steps"), 5);
    EXPECT_EQ(f.get("greenPlayer4Steps"), 4);
    EXPECT_EQ(f.get("playerTurn"), "RED");
}

TEST(ComputerOpponentTest, OnASixTheDrawnPieceMovesEvenIfAnotherCould) {
    MatchFixture f = computerMatch();
    f.set("playerTurn", "GREEN");
    f.set("selectDiceNumAnimation", 6);
    // The queued draw is a zero-based piece number, so 2 is the third piece, which leaves the yard
    // for step 1. No button is enabled first: on a six the draw does not depend on the highlights.
    f.engine().random().queue(2);
    f.call("chooseGreenPlayerMovement");
    EXPECT_EQ(f.get("greenPlayer3Steps"), 1);
    EXPECT_EQ(f.get("playerTurn"), "GREEN");
}

TEST(ComputerOpponentTest, ADrawnPieceInTheHouseIsRefusedAndGreenRollsAgainAtOnce) {
    MatchFixture f = computerMatch();
    f.place(Colour::Green, 0, 10);
    f.place(Colour::Green, 1, 2);
    f.set("playerTurn", "GREEN");
    f.set("selectDiceNumAnimation", 6);
    f.engine().random().queue(0);
    // Queued before the call, because the refused move leads to green's next roll within that same
    // call, with no frame run in between.
    f.engine().random().queueDie(4);
    f.call("chooseGreenPlayerMovement");
    EXPECT_TRUE(f.logged("You need 0steps to enter into the house"));
    EXPECT_EQ(f.get("greenPlayer2Steps"), 2);
    EXPECT_EQ(f.get("playerTurn"), "GREEN");
    // Turn resolution found green to play and rolled for it.
    EXPECT_EQ(f.get("selectDiceNumAnimation"), 4);
    EXPECT_TRUE(f.shown("Dice Face 4"));
    EXPECT_FALSE(f.object("Dice").getComponent<platform::Button>()->interactable);
    EXPECT_EQ(f.object("Dice").position(), f.object("Green Anchor").position());
}

TEST(ComputerOpponentTest, RollsWhenItsTurnBeginsAndMovesOneSecondLater) {
    MatchFixture f = computerMatch();
    f.place(Colour::Green, 0, 1);
    f.engine().random().queueDie(3);
    f.set("playerTurn", "GREEN");
    f.call("InitializeDice");
    EXPECT_EQ(f.get("selectDiceNumAnimation"), 3);
    EXPECT_FALSE(f.logged("isAi : 1"));
    // 0.9 s stops short of the one-second wait and the further 0.2 s passes it; the piece then
    // stands at 1 + 3 = 4.
    f.run(0.9);
    EXPECT_EQ(f.get("greenPlayer1Steps"), 1);
    f.run(0.2);
    EXPECT_EQ(f.get("greenPlayer1Steps"), 4);
    EXPECT_EQ(f.get("playerTurn"), "RED");
}

TEST(ComputerOpponentTest, APersonsGreenWaitsForAClick) {
    MatchFixture f(2);
    f.set("playerTurn", "GREEN");
    f.call("InitializeDice");
    EXPECT_TRUE(f.logged("isAi : 0"));
    EXPECT_TRUE(f.object("Dice").getComponent<platform::Button>()->interactable);
    EXPECT_EQ(f.get("selectDiceNumAnimation"), 0);
}

TEST(ComputerOpponentTest, WithNothingToMoveOnASixTheTurnPassesAndThePickIsRefused) {
    MatchFixture f = computerMatch();
    for (int p = 0; p < 4; ++p) f.place(Colour::Green, p, 8);  // 2 ahead each
    f.set("playerTurn", "GREEN");
    f.engine().random().queueDie(6);
    f.engine().random().queue(1);
    f.call("DiceRoll");
    f.run(1.05);
    EXPECT_EQ(f.get("playerTurn"), "RED");
    EXPECT_TRUE(f.logged("You need 2steps to enter into the house"));
    EXPECT_EQ(f.get("greenPlayer2Steps"), 8);
}

TEST(ComputerOpponentTest, DrawsEachPieceAboutAQuarterOfTheTimeOnASix) {
    MatchFixture f = computerMatch();
    std::array<int, 4> picks{};
    const int draws = 800;
    for (int i = 0; i < draws; ++i) {
        f.set("playerTurn", "GREEN");
        f.set("selectDiceNumAnimation", 6);
        f.call("chooseGreenPlayerMovement");
        for (int p = 0; p < 4; ++p) {
            // A drawn piece goes from the yard to step 1 and is put back at once, so each round
            // starts with all four pieces at 0.
            if (f.game().stepsOf(Colour::Green, p) == 1) {
                ++picks[static_cast<size_t>(p)];
                f.place(Colour::Green, p, 0);
            }
        }
        // No frame runs in this loop, so the animations of the started moves would never finish
        // and would pile up over the 800 rounds.
        f.engine().tweens().clear();
    }
    // A uniform draw gives 200 per piece with a standard deviation of about 12 (the root of 800 *
    // 1/4 * 3/4 = 150), so the bounds lie nearly five deviations out and a chance failure is rare.
    for (int p = 0; p < 4; ++p) {
        EXPECT_GT(picks[static_cast<size_t>(p)], 140) << p;
        EXPECT_LT(picks[static_cast<size_t>(p)], 260) << p;
    }
    EXPECT_EQ(picks[0] + picks[1] + picks[2] + picks[3], draws);
}

}  // namespace
}  // namespace match_test
