/*
 * Turns face counts into a verdict on the die and keeps the profile's counts in the preferences
 * store. Pooled counts go through fitToFairDie, whose result the two text functions put into
 * words. Reading and writing the store both build their keys with lifetimeKey, so changing its
 * format would leave counts already stored unread.
 */
#include "match/dice_tally.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace match {

int FaceCounts::total() const {
    int sum = 0;
    for (int n : faces) sum += n;
    return sum;
}

double FaceCounts::sixShare() const {
    const int all = total();
    return all == 0 ? 0.0 : static_cast<double>(faces[5]) / all;
}

FaceCounts& FaceCounts::operator+=(const FaceCounts& other) {
    for (size_t i = 0; i < faces.size(); ++i) faces[i] += other.faces[i];
    return *this;
}

FaceCounts pooled(const ColourFaceCounts& counts) {
    FaceCounts all;
    for (const auto& c : counts) all += c;
    return all;
}

double chiSquareTailFiveDof(double x) {
    // The statistic is never below zero, so the tail there is everything; this also keeps a
    // negative y out of sqrt.
    if (x <= 0) return 1.0;
    // Q(5/2, y) with y = x/2: erfc(sqrt y) + e^-y (2 sqrt(y/pi) + 4 y^1.5 / (3 sqrt pi)).
    const double y = x / 2;
    const double root = std::sqrt(y);
    const double sqrtPi = std::sqrt(std::numbers::pi);
    return std::erfc(root) + std::exp(-y) * (2 * root / sqrtPi + 4 * y * root / (3 * sqrtPi));
}

FairDieFit fitToFairDie(const FaceCounts& counts) {
    FairDieFit fit;
    fit.rolls = counts.total();
    // Without rolls the defaults stand, p-value 1; going on would divide by an expected count of
    // 0.
    if (fit.rolls == 0) return fit;
    const double expected = fit.rolls / 6.0;
    // With 60 rolls each face expects 10: counts 10, 10, 10, 10, 5, 15 add 2.5 twice, giving 5 and
    // a p-value near 0.42.
    for (int n : counts.faces) fit.chiSquare += (n - expected) * (n - expected) / expected;
    fit.pValue = chiSquareTailFiveDof(fit.chiSquare);
    return fit;
}

std::string fairDieSentence(const FairDieFit& fit) {
    if (fit.rolls < kRollsToJudge) return "Too few rolls yet to judge the die";
    if (fit.pValue >= kRareForAFairDie) return "These rolls are what a fair die gives";
    return "Rare for a fair die: under 1 time in 1,000";
}

std::string fairDieChanceText(const FairDieFit& fit) {
    if (fit.rolls == 0) return "No rolls yet";
    const double percent = fit.pValue * 100;
    // Tested before rounding, so 0.7 reads "less than 1" and not 1.
    const std::string chance = percent < 1 ? "less than 1" : std::to_string(std::lround(percent));
    return std::to_string(fit.rolls) + (fit.rolls == 1 ? " roll" : " rolls") +
           "; a fair die is this uneven " + chance + " % of the time";
}

std::string lifetimeKey(Colour c, int face) {
    return "ludo.dice." + std::string(colourToken(c)) + "." + std::to_string(face);
}

ColourFaceCounts readLifetimeCounts(const platform::PrefsStore& prefs) {
    ColourFaceCounts counts;
    for (Colour c : kColours)
        for (int face = 1; face <= 6; ++face) {
            // A damaged (negative) count reads as none rather than taking rolls away.
            const int n = prefs.getInt(lifetimeKey(c, face));
            counts[indexOf(c)].faces[face - 1] = n < 0 ? 0 : n;
        }
    return counts;
}

void addLifetimeRoll(platform::PrefsStore& prefs, Colour c, int face) {
    if (face < 1 || face > 6) return;
    const std::string key = lifetimeKey(c, face);
    const int n = prefs.getInt(key);
    if (n == std::numeric_limits<int32_t>::max()) return;  // full: keeps its count
    // A negative count restarts at 1, in step with readLifetimeCounts, which took it as 0.
    prefs.setInt(key, n < 0 ? 1 : n + 1);
}

}  // namespace match
