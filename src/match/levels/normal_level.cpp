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

int scoreMove(const rules::Board& board, const rules::Position& pos, int roll, rules::Piece piece) {
    const rules::Colour c = rules::colourOf(piece);
    const int length = board.length(c);
    const int before = pos.stepsOf(piece);
    rules::Position after = pos;
    const rules::Outcome out = rules::doMove(board, after, roll, piece);
    const int steps = after.stepsOf(piece);
    int score = steps;
    if (!out.captured.empty()) score += kCapture;
    if (out.reachedHouse) score += kReachHouse;
    if (before == 0) score += kLeaveYard;
    const int threatBefore =
        before >= 1 && before < length ? threatsOn(board, pos, c, board.cellAt(c, before)) : 0;
    const int threatAfter = steps < length ? threatsOn(board, after, c, board.cellAt(c, steps)) : 0;
    if (threatBefore > 0 && threatAfter == 0) score += kEscape + before;
    if (steps < length && board.safe(board.cellAt(c, steps))) score += kSafeLanding;
    score -= kPerThreat * threatAfter;
    return score;
}

}  // namespace

std::optional<rules::Piece> chooseNormal(const rules::Board& board, const rules::Position& pos,
                                         int roll) {
    std::optional<rules::Piece> best;
    int bestScore = 0;
    const rules::PieceSet legal = rules::legalPieces(board, pos, roll);
    for (int n = 0; n < rules::kPiecesPerColour && pos.toRoll; ++n) {
        const rules::Piece p = rules::pieceOf(*pos.toRoll, n);
        if (!legal.has(p)) continue;
        const int score = scoreMove(board, pos, roll, p);
        if (!best || score > bestScore) {
            best = p;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace levels
