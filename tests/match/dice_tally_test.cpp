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
        // 59 rolls, all sixes but five: uneven, but too few to judge.
        {{1, 1, 1, 1, 1, 54}, 238.0508, "Too few rolls yet to judge the die"},
        {{10, 10, 10, 10, 10, 10}, 0, "These rolls are what a fair die gives"},
        {{12, 8, 10, 9, 11, 10}, 1.0, "These rolls are what a fair die gives"},
        // 60 rolls with 20 sixes: chi-square 12.6, p about 3 %, one match in thirty.
        {{6, 8, 9, 9, 8, 20}, 12.6, "These rolls are what a fair die gives"},
        // p about 0.0016 and about 0.0004: either side of one in a thousand.
        {{3, 6, 8, 10, 12, 21}, 19.4, "These rolls are what a fair die gives"},
        {{3, 5, 8, 10, 12, 22}, 22.6, "Rare for a fair die: under 1 time in 1,000"},
        {{0, 0, 0, 0, 0, 60}, 300, "Rare for a fair die: under 1 time in 1,000"},
    };
    for (const Case& c : cases) {
        const auto fit = match::fitToFairDie(FaceCounts{c.faces});
        EXPECT_NEAR(fit.chiSquare, c.chiSquare, 1e-3) << c.sentence;
        EXPECT_EQ(match::fairDieSentence(fit), c.sentence) << fit.chiSquare;
    }
    EXPECT_DOUBLE_EQ((FaceCounts{{1, 1, 1, 1, 0, 4}}).sixShare(), 0.5);
    EXPECT_EQ(match::fairDieChanceText(match::fitToFairDie(FaceCounts{{6, 8, 9, 9, 8, 20}})),
              "60 rolls; a fair die is this uneven 3 % of the time");
    EXPECT_EQ(match::fairDieChanceText(match::fitToFairDie(FaceCounts{{0, 0, 0, 0, 0, 60}})),
              "60 rolls; a fair die is this uneven less than 1 % of the time");
    EXPECT_EQ(match::fairDieChanceText(match::fitToFairDie(FaceCounts{})), "No rolls yet");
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
