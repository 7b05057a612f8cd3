// The computer's move for green: on a six a piece drawn at random (whether or not it
// can move), otherwise the first piece whose button the move options switched on. The
// same rule plays the easy seats of a custom match.
#include "match/game_manager.h"
#include "platform/core/random.h"
#include "platform/core/services.h"

namespace match {

void GameManager::chooseGreenPlayerMovement() {
    if (isAi != 1) return;
    chooseByEasyRule(Colour::Green);
}

void GameManager::chooseByEasyRule(Colour c) {
    if (selectDiceNumAnimation == 6) {
        movePiece(c, services().random.range(0, kPiecesPerColour));
        return;
    }
    for (int p = 0; p < kPiecesPerColour; ++p) {
        if (piece_(c, p).button->interactable) {
            movePiece(c, p);
            return;
        }
    }
}

}  // namespace match
