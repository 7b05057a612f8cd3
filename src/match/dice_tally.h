// What the die has rolled: each colour's count of every face, for one match and for all
// matches of the profile (kept in the preferences store, one integer per colour and
// face, written at every roll so a killed game loses none), and how well the counts fit
// a fair die (Pearson's chi-square over the six faces, five degrees of freedom).
#pragma once

#include <array>
#include <string>

#include "match/colours.h"
#include "platform/prefs/prefs_store.h"

namespace match {

struct FaceCounts {
    std::array<int, 6> faces{};  // faces[0] counts the ones ... faces[5] the sixes

    int total() const;
    // The share of sixes among these rolls, 0 when there are none.
    double sixShare() const;
    FaceCounts& operator+=(const FaceCounts& other);
};

// One FaceCounts per colour, indexed by indexOf(Colour).
using ColourFaceCounts = std::array<FaceCounts, 4>;

// Every colour's rolls together.
FaceCounts pooled(const ColourFaceCounts& counts);

struct FairDieFit {
    int rolls = 0;
    double chiSquare = 0;
    double pValue = 1;  // the chance that a fair die gives a statistic at least as large
};
FairDieFit fitToFairDie(const FaceCounts& counts);

// The upper tail of the chi-square distribution with five degrees of freedom.
double chiSquareTailFiveDof(double x);

// Below this many rolls (ten per face expected) the die is not judged at all.
inline constexpr int kRollsToJudge = 60;
// A p-value under this is what the panel calls rare: a fair die goes below it once in a
// thousand judgements, so a player who looks after every match almost never sees it.
inline constexpr double kRareForAFairDie = 0.001;

// The verdict for a player: "Too few rolls yet to judge the die" under kRollsToJudge
// rolls, "Rare for a fair die: under 1 time in 1,000" when the p-value is under
// kRareForAFairDie, else "These rolls are what a fair die gives".
std::string fairDieSentence(const FairDieFit& fit);
// The figures in plain words: "120 rolls; a fair die is this uneven 52 % of the time"
// (the p-value as a share, "less than 1" under 1 %), or "No rolls yet".
std::string fairDieChanceText(const FairDieFit& fit);

// The profile's key for a colour's count of a face (1..6): "ludo.dice.RED.6".
std::string lifetimeKey(Colour c, int face);
ColourFaceCounts readLifetimeCounts(const platform::PrefsStore& prefs);
// Adds one roll of `face` (1..6) for `c`. Throws platform::PrefsError when the store
// cannot keep it.
void addLifetimeRoll(platform::PrefsStore& prefs, Colour c, int face);

}  // namespace match
