// The easy level, the computer-played green's rule: on a six a piece drawn at random,
// else the first piece offered.
#include "match/levels/levels.h"

namespace levels {

std::optional<rules::Piece> chooseEasy(rules::Colour mover, int roll, rules::PieceSet offered,
                                       const std::function<int(int lo, int hi)>& draw) {
    if (roll == rules::kSix) return rules::pieceOf(mover, draw(0, rules::kPiecesPerColour));
    for (int n = 0; n < rules::kPiecesPerColour; ++n)
        if (offered.has(rules::pieceOf(mover, n))) return rules::pieceOf(mover, n);
    return std::nullopt;
}

}  // namespace levels
