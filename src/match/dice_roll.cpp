// The roll and the move options: a value 1..6 on the die, then, one second later, the
// pieces of the colour to play that may move are highlighted, or the turn passes on.
#include "match/game_manager.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/prefs/prefs_store.h"
#include "settings/settings.h"

namespace match {

void GameManager::showDieFace(int value) {
    for (int n = 1; n <= 6; ++n) diceFaces_[n - 1]->setActive(n == value);
}

void GameManager::DiceRoll() {
    if (overNetwork()) {
        // The server rolls: a tap of the die, when it is offered, asks it to.
        if (!diceRollButton->interactable || !remote_) return;
        diceRollButton->interactable = false;
        remote_->rollTapped();
        return;
    }
    diceRollButton->interactable = false;
    if (!randNo) throw platform::MissingReference("the die is used before the match started");
    dieValue_ = randNo->next(1, 7);
    ++rollsMade_;
    roller_ = turn_;
    showDieFace(dieValue_);
    startRoutine(PlayersNotInitialized());
    countRoll(dieValue_);
}

void GameManager::countRoll(int value) {
    const auto c = turn_;
    if (!c || value < 1 || value > 6) return;  // a decided match's roll is no colour's
    rolled_[indexOf(*c)].faces[value - 1] += 1;
    // The roll is saved with the match as soon as it is made, so that closing the game
    // cannot undo it, and the profile's count lands in the same store change: a resume
    // neither counts it again nor misses it. A store that cannot take them costs the
    // roll nothing.
    platform::PrefsStore& prefs = services().prefs;
    if (saveMatch(true, std::nullopt, [&] { addLifetimeRoll(prefs, *c, value); })) return;
    try {
        addLifetimeRoll(prefs, *c, value);
    } catch (const platform::PrefsError& e) {
        services().log.warning(std::string("the dice counts could not be stored: ") + e.what());
    }
}

platform::Routine GameManager::PlayersNotInitialized() {
    // Fast animations halve the wait before the movable pieces are highlighted.
    co_await platform::WaitForSeconds{
        kDieSettleSeconds * settings::Settings::read(services().prefs).animationTimeFactor()};
    if (!turn_) co_return;  // a decided match: nobody may move
    const Colour c = *turn_;
    const int r = dieValue_;
    const int length = static_cast<int>(colour_(c).movementBlock.size());
    for (auto& p : colour_(c).pieces) {
        const bool movable = rules::mayMove(p.steps, r, length);
        p.border->setActive(movable);
        p.button->interactable = movable;
    }
    bool anyHighlighted = false;
    int highlighted = 0, only = -1;
    for (int n = 0; n < kPiecesPerColour; ++n) {
        if (!colour_(c).pieces[static_cast<size_t>(n)].border->shown()) continue;
        anyHighlighted = true;
        ++highlighted;
        only = n;
    }
    if (!anyHighlighted) {
        ++noMoves_;
        noMoveColour_ = c;
        for (auto& p : colour_(c).pieces) p.button->interactable = false;
        // No piece may move: the turn passes on, finished colours are passed over by
        // turn resolution.
        rules::Outcome pass;
        pass.kind = rules::MoveKind::Pass;
        if (const auto next = nextColour(c, matchMode())) {
            turn_ = *next;
            pass.nextToRoll = turn_;
            record(pass);
            InitializeDice();
        } else {
            pass.nextToRoll = turn_;
            record(pass);
        }
    }
    if (c == Colour::Green && isAi == 1) chooseGreenPlayerMovement();
    if (anyHighlighted && computerSeat(c)) chooseForSeat(c);
    // A person's lone movable piece moves by itself when the player asked for that.
    const bool byComputer = (c == Colour::Green && isAi == 1) || computerSeat(c);
    if (highlighted == 1 && !byComputer && turn_ == c &&
        colour_(c).pieces[only].button->interactable &&
        settings::Settings::read(services().prefs).autoMove)
        movePiece(c, only);
}

}  // namespace match
