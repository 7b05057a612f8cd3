// The computer levels' choices on the rules' standard board (52 track cells, 57 steps
// per path; red starts at cell 0, green at 26; cells 0, 8, 26, 34 ... safe).
#include <gtest/gtest.h>

#include <random>

#include "match/levels/levels.h"

namespace {

using rules::Colour;
using rules::Piece;

// A two-colour position: red's and green's step counts, red to roll.
rules::Position twoColours(std::array<int, 4> red, std::array<int, 4> green) {
    rules::Position s = *rules::startMatch(rules::coloursOfMode(2)).position;
    for (int n = 0; n < 4; ++n) {
        s.steps[static_cast<size_t>(rules::indexOf(rules::pieceOf(Colour::Red, n)))] =
            static_cast<uint8_t>(red[static_cast<size_t>(n)]);
        s.steps[static_cast<size_t>(rules::indexOf(rules::pieceOf(Colour::Green, n)))] =
            static_cast<uint8_t>(green[static_cast<size_t>(n)]);
    }
    return s;
}

const rules::Board& board() {
    return rules::standardBoard();
}

// The piece number a level chose, -1 for none.
int number(std::optional<Piece> p) {
    return p ? rules::numberOf(*p) : -1;
}

TEST(ThreatsTest, CountPiecesUpToSixBehindAndYardPiecesAtTheirStart) {
    const auto s = twoColours({0, 0, 0, 0}, {30, 33, 0, 0});
    // Cell 10 is green's step 37: green's pieces at 33 (4 behind) and 30 (7) -> one.
    EXPECT_EQ(levels::threatsOn(board(), s, Colour::Red, 10), 1);
    // Cell 26 is green's start and safe.
    EXPECT_EQ(levels::threatsOn(board(), s, Colour::Red, 26), 0);
}

TEST(EasyLevelTest, OnASixDrawsAnyPieceElseTakesTheFirstOffered) {
    rules::PieceSet offered;
    offered.add(Piece::Green2);
    offered.add(Piece::Green4);
    int draws = 0;
    auto draw = [&](int lo, int hi) {
        ++draws;
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 4);
        return 3;
    };
    EXPECT_EQ(levels::chooseEasy(Colour::Green, 3, offered, draw), Piece::Green2);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(levels::chooseEasy(Colour::Green, 6, {}, draw), Piece::Green4);
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(levels::chooseEasy(Colour::Green, 2, {}, draw));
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
        EXPECT_EQ(number(levels::chooseNormal(board(), twoColours(c.red, c.green), c.roll)),
                  c.expected)
            << c.what;
}

TEST(HardLevelTest, ChoosesAMovablePieceOnRandomBoards) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> steps(0, 57), roll(1, 6);
    for (int n = 0; n < 300; ++n) {
        rules::Position s = *rules::startMatch(rules::coloursOfMode(4)).position;
        for (auto& p : s.steps) p = static_cast<uint8_t>(steps(rng) % 3 == 0 ? 0 : steps(rng));
        s.toRoll = s.order[static_cast<size_t>(n % 4)];
        const int r = roll(rng);
        const auto choice = levels::chooseHard(board(), s, r);
        const auto legal = rules::legalPieces(board(), s, r);
        if (!legal.empty()) {
            ASSERT_TRUE(choice);
            EXPECT_TRUE(legal.has(*choice));
        } else {
            EXPECT_FALSE(choice);
        }
    }
}

TEST(HardLevelTest, TakesASureCaptureOfAnAdvancedPiece) {
    // Red piece 1 at step 5 hits green's far-advanced piece (step 33, cell 6) with a 2;
    // piece 2 would only advance.
    EXPECT_EQ(number(levels::chooseHard(board(), twoColours({20, 5, 0, 0}, {33, 0, 0, 0}), 2)), 1);
}

}  // namespace
