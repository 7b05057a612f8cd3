// Look-ahead over the die: expectimax to a fixed depth. A decision node tries every
// movable piece (the mover maximises the score of the deciding colour, an opponent
// minimises it); a chance node averages the six rolls of whoever plays next (the
// mover again after a six, the house or a capture). A colour that cannot move passes,
// which uses up one level of depth like a move.
#include <algorithm>
#include <limits>

#include "match/levels/levels.h"

namespace levels {

namespace {

// Moves looked at, the root's included: three with one opponent (the reply and the next
// move of our own), two with more (the next colour's reply), which keeps a decision in
// a four-colour match within the same time.
constexpr int kDepthTwoColours = 3;
constexpr int kDepthMoreColours = 2;
// A piece's worth: a base for being out of the yard, one per step covered, a bonus in
// the house; a safe cell adds a little, danger takes part of the worth away.
constexpr double kOutOfYard = 12.0;
constexpr double kHouseBonus = 14.0;
constexpr double kSafeBonus = 3.0;
constexpr double kRiskPerThreat = 0.25;
constexpr double kMaxRisk = 0.6;

double colourWorth(const BoardGeometry& g, const BoardSnapshot& s, int c) {
    const int length = g.length(c);
    double worth = 0;
    for (int steps : s.steps[static_cast<std::size_t>(c)]) {
        if (steps == 0) continue;
        if (steps == length) {
            worth += kOutOfYard + steps + kHouseBonus;
            continue;
        }
        double piece = kOutOfYard + steps;
        const int cell = g.cellOf(c, steps);
        if (g.safe[static_cast<std::size_t>(cell)]) {
            piece += kSafeBonus;
        } else if (const int threats = threatsOn(g, s, c, cell)) {
            piece *= 1.0 - std::min(kMaxRisk, kRiskPerThreat * threats);
        }
        worth += piece;
    }
    return worth;
}

class Search {
  public:
    Search(const BoardGeometry& g, int me) : g_(g), me_(me) {}

    // The value of the mover choosing with its roll; sets `choice` at the root.
    double decide(const BoardSnapshot& s, int depth, int* choice) {
        const bool maximise = s.mover == me_;
        double best = maximise ? -std::numeric_limits<double>::infinity()
                               : std::numeric_limits<double>::infinity();
        bool moved = false;
        for (int p = 0; p < kPieceCount; ++p) {
            if (!canMove(g_, s, p)) continue;
            BoardSnapshot child = s;
            const MoveOutcome out = applyMove(g_, child, p);
            const double v =
                depth <= 1
                    ? evaluateBoard(g_, child, me_)
                    : chance(child, out.again ? s.mover : nextInOrder(s, s.mover), depth - 1);
            if (!moved || (maximise ? v > best : v < best)) {
                best = v;
                if (choice) *choice = p;
            }
            moved = true;
        }
        if (moved) return best;
        if (choice) *choice = -1;
        return depth <= 1 ? evaluateBoard(g_, s, me_)
                          : chance(s, nextInOrder(s, s.mover), depth - 1);
    }

  private:
    double chance(const BoardSnapshot& s, int mover, int depth) {
        BoardSnapshot next = s;
        next.mover = mover;
        double sum = 0;
        for (int roll = 1; roll <= 6; ++roll) {
            next.roll = roll;
            sum += decide(next, depth, nullptr);
        }
        return sum / 6.0;
    }

    const BoardGeometry& g_;
    int me_;
};

}  // namespace

double evaluateBoard(const BoardGeometry& g, const BoardSnapshot& s, int me) {
    double bestOpponent = 0;
    for (int c : s.inPlay())
        if (c != me) bestOpponent = std::max(bestOpponent, colourWorth(g, s, c));
    return colourWorth(g, s, me) - bestOpponent;
}

int chooseHard(const BoardGeometry& g, const BoardSnapshot& s) {
    if (!anyMove(g, s)) return -1;
    int choice = -1;
    Search(g, s.mover).decide(s, s.players == 2 ? kDepthTwoColours : kDepthMoreColours, &choice);
    return choice;
}

}  // namespace levels
