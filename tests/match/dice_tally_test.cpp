// The dice counts' arithmetic: the chi-square tail against known quantiles, the fit of
// a few count tables, the player's sentence and the lifetime counts in a store.
#include <gtest/gtest.h>

#include <limits>

#include "match/dice_tally.h"

namespace {

using match::Colour;
using match::FaceCounts;

TEST(DiceTally, ChiSquareTailMatchesKnownQuantilesOfFiveDegrees) {
    struct Case {
        double x, p;
    };
    // Quantiles of the chi-square distribution with five degrees of freedom.
    for (const Case c : {Case{0, 1}, Case{4.351, 0.5}, Case{9.236, 0.1}, Case{11.070, 0.05},
                         Case{15.086, 0.01}, Case{20.515, 0.001}})
        EXPECT_NEAR(match::chiSquareTailFiveDof(c.x), c.p, 2e-4) << c.x;
}

TEST(DiceTally, FitAndSentenceForTablesOfCounts) {
    struct Case {
        std::array<int, 6> faces;
        double chiSquare;
        std::string sentence;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, 0, "Too few rolls yet to judge the die"},
        {{5, 4, 5, 5, 5, 5}, 0.1724, "Too few rolls yet to judge the die"},
        {{10, 10, 10, 10, 10, 10}, 0, "These rolls are what a fair die gives"},
        {{12, 8, 10, 9, 11, 10}, 1.0, "These rolls are what a fair die gives"},
        // 60 rolls with 20 sixes: chi-square 12.6, p about 3 %.
        {{6, 8, 9, 9, 8, 20}, 12.6, "Unusual, but fair dice do this about 3 % of the time"},
        {{0, 0, 0, 0, 0, 60}, 300, "Unusual, but fair dice do this less than 1 % of the time"},
    };
    for (const Case& c : cases) {
        const auto fit = match::fitToFairDie(FaceCounts{c.faces});
        EXPECT_NEAR(fit.chiSquare, c.chiSquare, 1e-3) << c.sentence;
        EXPECT_EQ(match::fairDieSentence(fit), c.sentence) << fit.chiSquare;
    }
    EXPECT_DOUBLE_EQ((FaceCounts{{1, 1, 1, 1, 0, 4}}).sixShare(), 0.5);
    EXPECT_DOUBLE_EQ(FaceCounts{}.sixShare(), 0.0);
}

TEST(DiceTally, LifetimeCountsLiveUnderTheirOwnKeys) {
    platform::MemoryPrefsStore prefs;
    match::addLifetimeRoll(prefs, Colour::Blue, 4);
    match::addLifetimeRoll(prefs, Colour::Blue, 4);
    match::addLifetimeRoll(prefs, Colour::Red, 1);
    match::addLifetimeRoll(prefs, Colour::Red, 7);  // no such face: ignored
    EXPECT_EQ(prefs.getInt("ludo.dice.BLUE.4"), 2);
    EXPECT_EQ(prefs.all().size(), 2u);
    const auto counts = match::readLifetimeCounts(prefs);
    EXPECT_EQ(counts[match::indexOf(Colour::Blue)].faces[3], 2);
    EXPECT_EQ(match::pooled(counts).total(), 3);
    // A damaged count reads as none; a full one stays full.
    prefs.setInt("ludo.dice.GREEN.2", -5);
    prefs.setInt("ludo.dice.GREEN.3", std::numeric_limits<int32_t>::max());
    EXPECT_EQ(match::readLifetimeCounts(prefs)[match::indexOf(Colour::Green)].faces[1], 0);
    match::addLifetimeRoll(prefs, Colour::Green, 2);
    match::addLifetimeRoll(prefs, Colour::Green, 3);
    EXPECT_EQ(prefs.getInt("ludo.dice.GREEN.2"), 1);
    EXPECT_EQ(prefs.getInt("ludo.dice.GREEN.3"), std::numeric_limits<int32_t>::max());
}

}  // namespace
