// The computer's move for green: on a six a piece drawn at random (whether or not it
// can move), otherwise the first piece whose button the move options switched on. The
// same rule plays the easy seats of a custom match.
#include "match/game_manager.h"
#include "match/levels/levels.h"
#include "platform/core/random.h"
#include "platform/core/services.h"

namespace match {

void GameManager::chooseGreenPlayerMovement() {
    if (isAi != 1) return;
    chooseByEasyRule(Colour::Green);
}

void GameManager::chooseByEasyRule(Colour c) {
    // The pieces offered are those whose buttons the move options switched on.
    rules::PieceSet offered;
    for (int p = 0; p < kPiecesPerColour; ++p)
        if (piece_(c, p).button->interactable) offered.add(rules::pieceOf(c, p));
    const auto piece = levels::chooseEasy(
        c, dieValue_, offered, [this](int lo, int hi) { return services().random.range(lo, hi); });
    if (piece) movePiece(c, rules::numberOf(*piece));
}

}  // namespace match
