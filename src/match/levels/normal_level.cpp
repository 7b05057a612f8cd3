// The casual player's rule: every movable piece is scored by what its move does, the
// highest score moves. The weights put the rule's preferences in order; the board
// progress after the move breaks ties, so the piece that gets furthest goes first.
#include "match/levels/levels.h"

namespace levels {

namespace {

constexpr int kCapture = 1000;
constexpr int kReachHouse = 800;
constexpr int kLeaveYard = 600;
constexpr int kEscape = 400;
constexpr int kSafeLanding = 200;
constexpr int kPerThreat = 150;

int scoreMove(const BoardGeometry& g, const BoardSnapshot& s, int piece) {
    const int c = s.mover;
    const int length = g.length(c);
    const int before = s.steps[static_cast<std::size_t>(c)][static_cast<std::size_t>(piece)];
    BoardSnapshot after = s;
    const MoveOutcome out = applyMove(g, after, piece);
    const int steps = after.steps[static_cast<std::size_t>(c)][static_cast<std::size_t>(piece)];
    int score = steps;
    if (out.captured) score += kCapture;
    if (out.reachedHouse) score += kReachHouse;
    if (before == 0) score += kLeaveYard;
    const int threatBefore =
        before >= 1 && before < length ? threatsOn(g, s, c, g.cellOf(c, before)) : 0;
    const int threatAfter = steps < length ? threatsOn(g, after, c, g.cellOf(c, steps)) : 0;
    if (threatBefore > 0 && threatAfter == 0) score += kEscape + before;
    if (steps < length && g.safe[static_cast<std::size_t>(g.cellOf(c, steps))])
        score += kSafeLanding;
    score -= kPerThreat * threatAfter;
    return score;
}

}  // namespace

int chooseNormal(const BoardGeometry& g, const BoardSnapshot& s) {
    int best = -1;
    int bestScore = 0;
    for (int p = 0; p < kPieceCount; ++p) {
        if (!canMove(g, s, p)) continue;
        const int score = scoreMove(g, s, p);
        if (best < 0 || score > bestScore) {
            best = p;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace levels
