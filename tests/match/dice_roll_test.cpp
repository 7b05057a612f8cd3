// The roll and the move options: the highlight rule over (steps, roll, path length), the
// yard exit on a six, and the hand-over when nothing may move.
#include <gtest/gtest.h>

#include "match_fixture.h"
#include "platform/core/random.h"
#include "platform/reflect/json.h"

namespace match_test {
namespace {

using nlohmann::json;

void roll(MatchFixture& f, int value) {
    f.engine().random().queueDie(value);
    f.call("DiceRoll");
}

TEST(DiceRollTest, ShowsOnlyTheRolledFaceAndLocksTheDie) {
    MatchFixture f;
    roll(f, 4);
    EXPECT_EQ(f.get("selectDiceNumAnimation"), 4);
    EXPECT_FALSE(f.game().pieceButton(Colour::Red, 0)->interactable);
    EXPECT_FALSE(f.object("Dice").getComponent<platform::Button>()->interactable);
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(f.shown("Dice Face " + std::to_string(n)), n == 4);
}

struct HighlightCase {
    std::array<int, 4> steps;
    int roll;
    std::set<int> highlighted;
};

class Highlight : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(Highlight, MarksExactlyTheMovablePieces) {
    const HighlightCase& c = GetParam();
    MatchFixture f(4);
    for (int p = 0; p < 4; ++p) f.place(Colour::Red, p, c.steps[static_cast<size_t>(p)]);
    roll(f, c.roll);
    f.run(0.9);
    EXPECT_FALSE(f.shown("RED PLAYER 1 Border")) << "highlights wait for the die to settle";
    f.run(0.2);
    for (int p = 0; p < 4; ++p) {
        const bool expected = c.highlighted.count(p) > 0;
        EXPECT_EQ(f.shown(match::pieceName(Colour::Red, p) + " Border"), expected) << p;
        EXPECT_EQ(f.game().pieceButton(Colour::Red, p)->interactable, expected) << p;
    }
    EXPECT_EQ(f.get("playerTurn"), c.highlighted.empty() ? "BLUE" : "RED");
}

INSTANTIATE_TEST_SUITE_P(
    StepsRollLength, Highlight,
    ::testing::Values(HighlightCase{{0, 0, 0, 0}, 6, {0, 1, 2, 3}},  // a six frees every yard piece
                      HighlightCase{{0, 0, 0, 0}, 3, {}},          // nothing leaves the yard on a 3
                      HighlightCase{{2, 0, 10, 0}, 6, {0, 1, 3}},  // in the house: never
                      HighlightCase{{4, 7, 8, 10}, 3, {0, 1}},  // L - s = r moves, closer does not
                      HighlightCase{{5, 9, 10, 0}, 6, {3}},
                      HighlightCase{{5, 9, 10, 10}, 6, {}}));  // a useless six passes the turn

struct HandOverCase {
    int mode;
    std::string turn;
    std::string next;  // the turn afterwards
    bool resolved;     // whether turn resolution ran (the die works again)
};

class HandOver : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(HandOver, PassesTheTurnByTheModesOrder) {
    const HandOverCase& c = GetParam();
    MatchFixture f(c.mode);
    f.set("playerTurn", c.turn);
    roll(f, 2);  // everyone is in the yard: nothing can move
    f.run(1.05);
    EXPECT_EQ(f.get("playerTurn"), c.next);
    EXPECT_EQ(f.object("Dice").getComponent<platform::Button>()->interactable, c.resolved);
    if (c.resolved) {
        const auto& anchor =
            f.object(match::capitalWord(*match::colourOfToken(c.next)) + " Anchor");
        EXPECT_EQ(f.object("Dice").position(), anchor.position());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HandOver,
    ::testing::Values(HandOverCase{4, "RED", "BLUE", true}, HandOverCase{4, "BLUE", "GREEN", true},
                      HandOverCase{4, "GREEN", "YELLOW", true},
                      HandOverCase{4, "YELLOW", "RED", true}, HandOverCase{3, "RED", "BLUE", true},
                      HandOverCase{3, "BLUE", "YELLOW", true},
                      HandOverCase{3, "YELLOW", "RED", true},
                      HandOverCase{3, "GREEN", "GREEN", false},
                      HandOverCase{2, "RED", "GREEN", true}, HandOverCase{2, "GREEN", "RED", true},
                      HandOverCase{2, "BLUE", "BLUE", false}));

TEST(DiceRollTest, ADecidedMatchShowsTheFaceAndNothingElse) {
    MatchFixture f;
    f.set("playerTurn", "none");
    roll(f, 6);
    f.run(1.1);
    EXPECT_TRUE(f.shown("Dice Face 6"));
    EXPECT_EQ(f.get("playerTurn"), "none");
    EXPECT_FALSE(f.shown("RED PLAYER 1 Border"));
    EXPECT_FALSE(f.object("Dice").getComponent<platform::Button>()->interactable);
}

}  // namespace
}  // namespace match_test
