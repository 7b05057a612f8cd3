// The computer levels' board rules and choices, on the standard board (52 track cells,
// 57 steps per path; red starts at cell 0, green at 26; cells 0, 8, 26, 34 ... safe).
#include <gtest/gtest.h>

#include <random>

#include "match/levels/levels.h"

namespace {

using levels::BoardSnapshot;

constexpr int kRed = 0, kGreen = 1;

// A two-colour snapshot: red's and green's step counts, red to move with `roll`.
BoardSnapshot twoColours(std::array<int, 4> red, std::array<int, 4> green, int roll,
                         int mover = kRed) {
    BoardSnapshot s;
    s.setOrder({kRed, kGreen});
    s.steps[kRed] = red;
    s.steps[kGreen] = green;
    s.mover = mover;
    s.roll = roll;
    return s;
}

const levels::BoardGeometry& board() {
    static const levels::BoardGeometry g = levels::standardBoard();
    return g;
}

TEST(BoardModelTest, MovesFollowTheMatchRules) {
    struct Case {
        int steps, roll;
        bool movable;
    } cases[] = {
        {0, 5, false}, {0, 6, true},    // the yard opens on a six only
        {50, 6, true}, {51, 6, true},   // into the home column
        {52, 5, true}, {52, 6, false},  // exactly into the house (57), not past it
        {56, 1, true}, {57, 1, false},  // the house is final
    };
    for (const auto& c : cases) {
        const auto s = twoColours({c.steps, 0, 0, 0}, {0, 0, 0, 0}, c.roll);
        EXPECT_EQ(levels::canMove(board(), s, 0), c.movable) << c.steps << " + " << c.roll;
    }
}

TEST(BoardModelTest, CapturesOffSafeCellsAndGivesAnotherRoll) {
    // Red at step 5 (cell 4) rolls 2 onto cell 6: green stands there at step 33.
    auto s = twoColours({5, 0, 0, 0}, {33, 0, 0, 0}, 2);
    auto out = levels::applyMove(board(), s, 0);
    EXPECT_TRUE(out.captured);
    EXPECT_TRUE(out.again);
    EXPECT_EQ(s.steps[kGreen][0], 0);
    // Onto cell 8 (safe): green at step 35 stays.
    s = twoColours({5, 0, 0, 0}, {35, 0, 0, 0}, 4);
    out = levels::applyMove(board(), s, 0);
    EXPECT_FALSE(out.captured);
    EXPECT_FALSE(out.again);
    EXPECT_EQ(s.steps[kGreen][0], 35);
    // Into the house: another roll.
    s = twoColours({54, 0, 0, 0}, {0, 0, 0, 0}, 3);
    EXPECT_TRUE(levels::applyMove(board(), s, 0).reachedHouse);
}

TEST(BoardModelTest, ThreatsCountPiecesUpToSixBehindAndYardPiecesAtTheirStart) {
    const auto s = twoColours({0, 0, 0, 0}, {30, 33, 0, 0}, 1);
    // Cell 10 is green's step 37: green's pieces at 33 (4 behind) and 30 (7) -> one.
    EXPECT_EQ(levels::threatsOn(board(), s, kRed, 10), 1);
    // Cell 26 is green's start and safe.
    EXPECT_EQ(levels::threatsOn(board(), s, kRed, 26), 0);
}

TEST(NormalLevelTest, FollowsTheCasualPlayersPreferences) {
    struct Case {
        const char* what;
        std::array<int, 4> red, green;
        int roll, expected;
    } cases[] = {
        // Piece 2 (step 5) can take green on cell 6; piece 1 could reach the house.
        {"capture first", {55, 5, 0, 0}, {33, 0, 0, 0}, 2, 1},
        {"then the house", {55, 20, 0, 0}, {0, 0, 0, 0}, 2, 0},
        {"a six brings a piece out", {20, 0, 0, 0}, {0, 0, 0, 0}, 6, 1},
        // Piece 2 at step 12 (cell 11) has green 5 behind it; 3 more squares take it out
        // of reach. Piece 1 is in no danger either way.
        {"out of danger", {2, 12, 0, 0}, {33, 0, 0, 0}, 3, 1},
        // From step 6, a 3 lands on cell 8 (safe); the other piece would land in the open.
        {"onto a safe cell", {16, 6, 0, 0}, {0, 0, 0, 0}, 3, 1},
        {"nothing may move", {0, 0, 0, 0}, {0, 0, 0, 0}, 5, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levels::chooseNormal(board(), twoColours(c.red, c.green, c.roll)), c.expected)
            << c.what;
}

TEST(HardLevelTest, ChoosesAMovablePieceOnRandomBoards) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> steps(0, 57), roll(1, 6);
    for (int n = 0; n < 300; ++n) {
        BoardSnapshot s;
        s.setOrder({0, 2, 1, 3});
        for (auto& colour : s.steps)
            for (int& p : colour) p = steps(rng) % 3 == 0 ? 0 : steps(rng);
        s.mover = n % 4 == 0 ? 0 : s.order[static_cast<size_t>(n % 4)];
        s.roll = roll(rng);
        const int choice = levels::chooseHard(board(), s);
        if (levels::anyMove(board(), s)) {
            ASSERT_GE(choice, 0);
            EXPECT_TRUE(levels::canMove(board(), s, choice));
        } else {
            EXPECT_EQ(choice, -1);
        }
    }
}

TEST(HardLevelTest, TakesASureCaptureOfAnAdvancedPiece) {
    // Red piece 1 at step 5 hits green's far-advanced piece (step 33, cell 6) with a 2;
    // piece 2 would only advance.
    EXPECT_EQ(levels::chooseHard(board(), twoColours({20, 5, 0, 0}, {33, 0, 0, 0}, 2)), 1);
}

}  // namespace
