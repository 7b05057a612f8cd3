// The computer's move for green: on a six a piece drawn at random (whether or not it
// can move), otherwise the first piece whose button the move options switched on.
#include "match/game_manager.h"
#include "platform/core/random.h"
#include "platform/core/services.h"

namespace match {

void GameManager::chooseGreenPlayerMovement() {
    if (isAi != 1) return;
    if (selectDiceNumAnimation == 6) {
        movePiece(Colour::Green, services().random.range(0, kPiecesPerColour));
        return;
    }
    for (int p = 0; p < kPiecesPerColour; ++p) {
        if (piece_(Colour::Green, p).button->interactable) {
            movePiece(Colour::Green, p);
            return;
        }
    }
}

}  // namespace match
