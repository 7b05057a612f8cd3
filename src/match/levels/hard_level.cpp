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

using rules::Colour;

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

double colourWorth(const rules::Board& board, const rules::Position& pos, Colour c) {
    const int length = board.length(c);
    double worth = 0;
    for (int n = 0; n < rules::kPiecesPerColour; ++n) {
        const int steps = pos.stepsOf(rules::pieceOf(c, n));
        if (steps == 0) continue;
        if (steps == length) {
            worth += kOutOfYard + steps + kHouseBonus;
            continue;
        }
        double piece = kOutOfYard + steps;
        const int cell = board.cellAt(c, steps);
        if (board.safe(cell)) {
            piece += kSafeBonus;
        } else if (const int threats = threatsOn(board, pos, c, cell)) {
            piece *= 1.0 - std::min(kMaxRisk, kRiskPerThreat * threats);
        }
        worth += piece;
    }
    return worth;
}

class Search {
  public:
    Search(const rules::Board& board, Colour me) : board_(board), me_(me) {}

    // The value of the colour to roll in `pos` choosing with `roll`; sets `choice` at
    // the root. Whoever plays next is set by the search itself: the mover again when
    // its move gives another roll, else the next colour in turn order, finished or not.
    double decide(const rules::Position& pos, int roll, int depth,
                  std::optional<rules::Piece>* choice) {
        const Colour mover = *pos.toRoll;
        const bool maximise = mover == me_;
        double best = maximise ? -std::numeric_limits<double>::infinity()
                               : std::numeric_limits<double>::infinity();
        bool moved = false;
        const rules::PieceSet legal = rules::legalPieces(board_, pos, roll);
        for (int n = 0; n < rules::kPiecesPerColour; ++n) {
            const rules::Piece p = rules::pieceOf(mover, n);
            if (!legal.has(p)) continue;
            rules::Position child = pos;
            const rules::Outcome out = rules::doMove(board_, child, roll, p);
            const double v =
                depth <= 1 ? evaluateBoard(board_, child, me_)
                           : chance(child, out.rollAgain ? mover : rules::colourAfter(pos, mover),
                                    depth - 1);
            if (!moved || (maximise ? v > best : v < best)) {
                best = v;
                if (choice) *choice = p;
            }
            moved = true;
        }
        if (moved) return best;
        if (choice) choice->reset();
        return depth <= 1 ? evaluateBoard(board_, pos, me_)
                          : chance(pos, rules::colourAfter(pos, mover), depth - 1);
    }

  private:
    double chance(const rules::Position& pos, Colour mover, int depth) {
        rules::Position next = pos;
        next.toRoll = mover;
        double sum = 0;
        for (int roll = 1; roll <= rules::kDieFaces; ++roll)
            sum += decide(next, roll, depth, nullptr);
        return sum / rules::kDieFaces;
    }

    const rules::Board& board_;
    Colour me_;
};

}  // namespace

double evaluateBoard(const rules::Board& board, const rules::Position& pos, Colour me) {
    double bestOpponent = 0;
    for (Colour c : pos.colours())
        if (c != me) bestOpponent = std::max(bestOpponent, colourWorth(board, pos, c));
    return colourWorth(board, pos, me) - bestOpponent;
}

std::optional<rules::Piece> chooseHard(const rules::Board& board, const rules::Position& pos,
                                       int roll) {
    if (rules::legalPieces(board, pos, roll).empty()) return std::nullopt;
    std::optional<rules::Piece> choice;
    Search(board, *pos.toRoll)
        .decide(pos, roll, pos.colourCount == 2 ? kDepthTwoColours : kDepthMoreColours, &choice);
    return choice;
}

}  // namespace levels
