// Turn resolution, after every move, refusal and passed turn: the die is made ready,
// wins are decided, the last moved piece captures what it landed on, and the colour to
// play is shown. The rules decide (rules::resolveTurn, rules::capturesBy); this file
// shows what they decided.
#include <algorithm>

#include "match/game_manager.h"
#include "match/square_sensor.h"
#include "platform/core/log.h"
#include "platform/core/services.h"

namespace match {

void GameManager::InitializeDice() {
    if (overNetwork()) {
        finishNetworkMove();  // the end of a move the server played
        return;
    }
    const int mode = matchMode();
    diceRollButton->interactable = true;
    for (auto& face : diceFaces_) face->setActive(false);
    resolveWins(mode);
    if (lastMoved_)
        currentPlayer = squareRecord(rules::colourOf(*lastMoved_), rules::numberOf(*lastMoved_));
    resolveCaptures(mode);
    // A computer to play rolls at once, and its roll saves the match; otherwise the
    // resolved turn is saved here.
    const int rolls = rollsMade_;
    showTurn(mode);
    if (rollsMade_ == rolls) saveMatch();
}

void GameManager::announceWinner(Colour c) {
    colour_(c).screen->setActive(true);
    services().log.info(capitalWord(c) + " Player has won the game");
}

// A colour has finished when its in-house counter has all its pieces. With two colours
// the first to finish decides the match; with three or four, a finished colour is
// announced and passed over whenever the turn reaches it, and the match is decided when
// a single colour is left unfinished.
void GameManager::resolveWins(int mode) {
    const auto& order = turnOrder(mode);
    rules::ColourSet finished;
    for (Colour c : order)
        if (colour_(c).totalInHouse >= kPiecesPerColour) finished.add(c);
    const rules::TurnResolution res = rules::resolveTurn(order, finished, turn_);
    if (res.decided) {
        for (Colour c : order) {
            if (!finished.has(c)) continue;
            colour_(c).screen->setActive(true);
            if (order.size() == 2) invoke("GameCompleted", kTwoColourMatchOverDelaySeconds);
        }
        if (order.size() > 2) {
            startRoutine(GameCompletedCoroutine());
            services().log.info("Game is completed");
        }
        turn_.reset();
        return;
    }
    for (int i = 0; i < res.passedOverCount; ++i)
        announceWinner(res.passedOver[static_cast<size_t>(i)]);
    turn_ = res.toRoll;
}

void GameManager::resolveCaptures(int mode) {
    if (!lastMoved_) return;
    const Colour mover = rules::colourOf(*lastMoved_);
    // A safe square protects everyone on it; a mover that stands on no square (its
    // record "none") must not take the pieces waiting in their yards.
    const bool protectedSquare = currentPlayer == kSafeSquareName || currentPlayer == kNoSquare;
    const rules::PieceSet captured =
        rules::capturesBy(snapshotFor(turn_), mover, protectedSquare, [&](rules::Piece p) {
            return squareRecord(rules::colourOf(p), rules::numberOf(p)) == currentPlayer;
        });
    if (captured.empty()) return;
    rules::Outcome news;
    news.kind = rules::MoveKind::Advance;
    news.piece = lastMoved_;
    news.captured = captured;
    news.rollAgain = rules::rollsAgain(news.kind, dieValue_, true);
    for (Colour c : opponentsOf(mover, mode)) {
        for (int p = 0; p < kPiecesPerColour; ++p) {
            if (!captured.has(rules::pieceOf(c, p))) continue;
            PieceSlot& victim = piece_(c, p);
            victim.piece->setPosition(victim.home);
            squareRecord(c, p) = kNoSquare;
            victim.steps = 0;
        }
    }
    if (rules::rollsAgain(news.kind, dieValue_, true)) turn_ = mover;
    news.nextToRoll = turn_;
    record(news, true);
}

void GameManager::showTurn(int mode) {
    const auto& order = turnOrder(mode);
    if (turn_ && inPlay(*turn_, mode)) {
        const Colour c = *turn_;
        moveDieTo(c);
        for (Colour other : order) colour_(other).frame->setActive(other == c);
        if (computerSeat(c)) {
            DiceRoll();
        } else if (mode == 2 && c == Colour::Green) {
            if (isAi == 1)
                DiceRoll();
            else
                services().log.info("isAi : " + std::to_string(isAi));
        }
    }
    for (Colour c : order) clearHighlights(c);
}

}  // namespace match
