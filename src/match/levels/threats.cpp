// Danger on the board: how many opponent pieces are within one roll of a cell.
#include "match/levels/levels.h"

namespace levels {

int threatsOn(const rules::Board& board, const rules::Position& pos, rules::Colour owner,
              int cell) {
    if (board.safe(cell)) return 0;
    int threats = 0;
    for (rules::Colour c : pos.colours()) {
        if (c == owner) continue;
        const int target = board.stepsOn(c, cell);
        if (target == 0) continue;
        for (int n = 0; n < rules::kPiecesPerColour; ++n) {
            const int steps = pos.stepsOf(rules::pieceOf(c, n));
            if (steps == 0) {
                threats += target == 1;
            } else {
                const int d = target - steps;
                threats += d >= 1 && d <= rules::kDieFaces;
            }
        }
    }
    return threats;
}

}  // namespace levels
