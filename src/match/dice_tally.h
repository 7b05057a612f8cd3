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

// The sentence for a player: "these rolls are what a fair die gives" when the p-value
// is at least 5 %, else "unusual, but fair dice do this about N % of the time" (or
// "less than 1 %"); with
// fewer than 30 rolls (under five per face expected) the test says too little to judge.
std::string fairDieSentence(const FairDieFit& fit);

// The profile's key for a colour's count of a face (1..6): "ludo.dice.RED.6".
std::string lifetimeKey(Colour c, int face);
ColourFaceCounts readLifetimeCounts(const platform::PrefsStore& prefs);
// Adds one roll of `face` (1..6) for `c`. Throws platform::PrefsError when the store
// cannot keep it.
void addLifetimeRoll(platform::PrefsStore& prefs, Colour c, int face);

}  // namespace match
