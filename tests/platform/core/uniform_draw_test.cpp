#include "platform/core/uniform_draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace {

// Gives the listed outputs in turn.
struct ListedOutputs {
    std::vector<uint64_t> outputs;
    size_t next = 0;
    uint64_t operator()() { return outputs.at(next++); }
};

// The same seed rolls these dice with every C++ library (the web build's libc++ too):
// the numbers are the rule's, not a library's distribution.
TEST(UniformDraw, ASeedRollsTheSameDiceEverywhere) {
    std::mt19937_64 gen(42);
    std::vector<int> rolls;
    for (int i = 0; i < 12; ++i) rolls.push_back(platform::drawInRange(gen, 1, 7));
    EXPECT_EQ(rolls, (std::vector<int>{1, 3, 5, 1, 6, 3, 5, 1, 5, 2, 2, 1}));

    std::mt19937_64 other(7);
    std::vector<int> spread;
    for (int i = 0; i < 4; ++i) spread.push_back(platform::drawInRange(other, -1000, 1000));
    EXPECT_EQ(spread, (std::vector<int>{15, 250, -122, 46}));
}

// 2^64 mod 6 is 4: outputs 0..3 would make the low faces likelier, so they are skipped.
TEST(UniformDraw, SkipsTheOutputsThatWouldFavourLowNumbers) {
    ListedOutputs gen{{0, 3, 4}};
    EXPECT_EQ(platform::drawBelow(gen, 6), 4u);
    EXPECT_EQ(gen.next, 3u);
    ListedOutputs top{{UINT64_MAX}};
    EXPECT_EQ(platform::drawBelow(top, 6), UINT64_MAX % 6);
    ListedOutputs one{{0}};
    EXPECT_EQ(platform::drawBelow(one, 1), 0u);  // nothing is skipped for a range of one
}

// The span of [INT_MIN, INT_MAX) is 2^32 - 1, and 2^64 - 2 leaves 2^32 - 2 over: the
// top of the range, reached without overflow.
TEST(UniformDraw, TheWidestRangeNeitherOverflowsNorLeavesIt) {
    ListedOutputs gen{{1, UINT64_MAX - 1}};
    EXPECT_EQ(platform::drawInRange(gen, INT_MIN, INT_MAX), INT_MIN + 1);
    EXPECT_EQ(platform::drawInRange(gen, INT_MIN, INT_MAX), INT_MAX - 1);
}

}  // namespace
