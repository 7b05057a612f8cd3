// Perft: from a handful of fixed positions, every roll and every legal choice (or the
// pass) played out to a fixed depth, counting the leaves and the distinct positions
// reached. Any change to what a move does, what it captures or who rolls next changes
// these counts; they change only with a rule, on purpose.
#include <gtest/gtest.h>

#include <unordered_set>

#include "rules/rules.h"

namespace {

struct Counts {
    long leaves = 0;
    std::unordered_set<std::string> distinct;
};

// Everything a position holds, as bytes.
std::string key(const rules::Position& pos) {
    std::string k(pos.steps.begin(), pos.steps.end());
    k += static_cast<char>(pos.toRoll ? rules::indexOf(*pos.toRoll) : 9);
    k += static_cast<char>(pos.lastMoved ? rules::indexOf(*pos.lastMoved) : 99);
    for (rules::Colour c : pos.finishingOrder()) k += static_cast<char>(rules::indexOf(c));
    return k;
}

void perft(const rules::Position& pos, int depth, Counts& counts) {
    if (depth == 0 || pos.decided()) {
        ++counts.leaves;
        counts.distinct.insert(key(pos));
        return;
    }
    for (int roll = 1; roll <= rules::kDieFaces; ++roll) {
        const auto legal = rules::legalPieces(rules::standardBoard(), pos, roll);
        if (legal.empty()) {
            auto child = pos;
            rules::doMove(rules::standardBoard(), child, roll, std::nullopt);
            perft(child, depth - 1, counts);
            continue;
        }
        for (int i = 0; i < rules::kPieceCount; ++i) {
            if (!legal.has(static_cast<rules::Piece>(i))) continue;
            auto child = pos;
            rules::doMove(rules::standardBoard(), child, roll, static_cast<rules::Piece>(i));
            perft(child, depth - 1, counts);
        }
    }
}

rules::Position decoded(const std::string& text) {
    const auto read = rules::decodePosition(rules::standardBoard(), text);
    EXPECT_TRUE(read.position) << read.error;
    return read.position.value_or(rules::Position{});
}

TEST(PerftTest, CountsOfEveryRollSequenceStayFixed) {
    struct Case {
        const char* what;
        rules::Position start;
        int depth;
        long leaves, distinct;
    } cases[] = {
        {"two colours, start", *rules::startMatch(rules::coloursOfMode(2)).position, 4, 7821, 1741},
        {"four colours, start", *rules::startMatch(rules::coloursOfMode(4)).position, 4, 7821,
         1761},
        // Pieces out everywhere, captures within reach.
        {"four colours, mid-match",
         decoded("mode=4;turn=RED;steps=3,17,30,0/9,22,38,50/5,14,27,0/11,24,33,47;"
                 "home=0,0,0,0;announced=0,0,0,0;paths=57,57,57,57;lastMoved=YELLOW PLAYER 1"),
         3, 7794, 7422},
        // Red finished, blue one piece from home: passing over and the decision.
        {"three colours, near the end",
         decoded("mode=3;turn=BLUE;steps=57,57,57,57/0,0,0,0/57,57,57,52/40,0,0,2;home=4,0,3,0;"
                 "announced=1,0,0,0;paths=57,57,57,57;lastMoved=BLUE PLAYER 4"),
         3, 631, 431},
    };
    for (const auto& c : cases) {
        Counts counts;
        perft(c.start, c.depth, counts);
        EXPECT_EQ(counts.leaves, c.leaves) << c.what;
        EXPECT_EQ(static_cast<long>(counts.distinct.size()), c.distinct) << c.what;
    }
}

}  // namespace
