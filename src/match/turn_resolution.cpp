// Turn resolution, after every move, refusal and passed turn: the die is made ready,
// wins are decided, the last moved piece captures what it landed on, and the colour to
// play is shown.
#include <algorithm>

#include "match/game_manager.h"
#include "match/square_sensor.h"
#include "platform/core/log.h"
#include "platform/core/services.h"

namespace match {

void GameManager::InitializeDice() {
    const int mode = matchMode();
    diceRollButton->interactable = true;
    for (auto& face : diceFaces_) face->setActive(false);
    resolveWins(mode);
    if (const auto moved = pieceOfName(currentPlayerName))
        currentPlayer = squareRecord(moved->first, moved->second);
    resolveCaptures(mode);
    saveMatch();
    showTurn(mode);
}

void GameManager::resolveWins(int mode) {
    if (mode == 2) resolveTwoColourWins();
    if (mode == 3 || mode == 4) resolveWinsInTurnOrder(mode);
}

void GameManager::resolveTwoColourWins() {
    for (Colour c : {Colour::Red, Colour::Green}) {
        if (colour_(c).totalInHouse <= 3) continue;
        colour_(c).screen->setActive(true);
        invoke("GameCompleted", kTwoColourMatchOverDelaySeconds);
        playerTurn = kNoColour;
    }
}

void GameManager::announceWinner(Colour c) {
    colour_(c).screen->setActive(true);
    services().log.info(capitalWord(c) + " Player has won the game");
}

// Three and four colours: a finished colour is announced and passed over whenever the
// turn reaches it; the match is decided when a single colour is left unfinished.
void GameManager::resolveWinsInTurnOrder(int mode) {
    const auto& order = turnOrder(mode);
    std::vector<Colour> finished;
    for (Colour c : order)
        if (colour_(c).totalInHouse > 3) finished.push_back(c);
    auto isFinished = [&](Colour c) {
        return std::find(finished.begin(), finished.end(), c) != finished.end();
    };
    if (finished.size() + 1 == order.size()) {
        for (Colour c : finished) colour_(c).screen->setActive(true);
        startRoutine(GameCompletedCoroutine());
        services().log.info("Game is completed");
        playerTurn = kNoColour;
        return;
    }
    if (finished.size() >= order.size()) return;
    for (auto turn = colourOfToken(playerTurn); turn && isFinished(*turn);
         turn = colourOfToken(playerTurn)) {
        announceWinner(*turn);
        playerTurn = colourToken(*nextColour(*turn, mode));
    }
}

void GameManager::resolveCaptures(int mode) {
    if (currentPlayerName == kNoColour) return;
    const auto mover = colourOfPieceName(currentPlayerName);
    // A safe square protects everyone on it; a mover that stands on no square (its
    // record "none") must not take the pieces waiting in their yards.
    if (!mover || currentPlayer == "Star" || currentPlayer == kNoSquare) return;
    for (Colour c : opponentsOf(*mover, mode)) {
        for (int p = 0; p < kPiecesPerColour; ++p) {
            if (squareRecord(c, p) != currentPlayer) continue;
            PieceSlot& victim = piece_(c, p);
            victim.piece->setPosition(victim.home);
            squareRecord(c, p) = kNoSquare;
            victim.steps = 0;
            playerTurn = colourToken(*mover);
        }
    }
}

void GameManager::showTurn(int mode) {
    const auto& order = turnOrder(mode);
    if (const auto c = colourOfToken(playerTurn); c && inPlay(*c, mode)) {
        moveDieTo(*c);
        for (Colour other : order) colour_(other).frame->setActive(other == *c);
        if (computerSeat(*c)) {
            DiceRoll();
        } else if (mode == 2 && *c == Colour::Green) {
            if (isAi == 1)
                DiceRoll();
            else
                services().log.info("isAi : " + std::to_string(isAi));
        }
    }
    for (Colour c : order) clearHighlights(c);
}

}  // namespace match
