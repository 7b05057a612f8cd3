// The saved match on the GameManager's side: written as each roll is made, as each move
// starts and after every turn resolution that leaves a colour to play; removed when the
// match is decided or left through the leave dialog; restored at match start when
// "Resume match" chose it, going on with a roll in progress and a move under way.
#include "match/game_manager.h"
#include "match/resume_offer.h"
#include "match/saved_match.h"
#include "match/square_sensor.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/prefs/prefs_store.h"

namespace match {

bool GameManager::saveMatch(bool rollPending, std::optional<rules::Piece> moving,
                            const std::function<void()>& alongside) {
    if (overNetwork()) return false;  // the room server keeps an online match
    const int mode = matchMode();
    const auto turn = turn_;
    if (!turn || !inPlay(*turn, mode)) {
        clearSavedMatch();
        return false;
    }
    SavedMatch m;
    m.mode = mode;
    m.seats = seats_;
    m.isAi = isAi;
    m.turn = *turn;
    for (Colour c : kColours) {
        const auto i = static_cast<size_t>(indexOf(c));
        for (int p = 0; p < kPiecesPerColour; ++p)
            m.steps[i][static_cast<size_t>(p)] = stepsOf(c, p);
        m.inHouse[i] = colour_(c).totalInHouse;
        m.announced[i] = colour_(c).screen->activeSelf();
        m.pathLengths[i] = static_cast<int>(colour_(c).movementBlock.size());
    }
    m.lastMoved = lastMoved_ ? rules::pieceName(*lastMoved_) : kNoColour;
    m.die = dieValue_;
    m.rolled = rollPending;
    m.moving = moving ? rules::pieceName(*moving) : kNoColour;
    m.rolls = rolled_;
    m.avatars = avatars_;
    const std::string record = encodeSavedMatch(m);
    // A store that cannot take the record (a full disk) must not stop the match: the
    // turn is still shown and played; the match is only not resumable from here.
    platform::PrefsStore& prefs = services().prefs;
    try {
        prefs.transaction([&] {
            if (alongside) alongside();
            prefs.setString(kSavedMatchKey, record);
        });
    } catch (const platform::PrefsError& e) {
        services().log.warning(std::string("The match could not be saved: ") + e.what());
        return false;
    }
    if (auto& tell = savedMatchObserver(services())) tell(record);
    return true;
}

void GameManager::clearSavedMatch() {
    // A store that refuses the removal (a full disk) must not stop the match's end or a
    // way out of it; the record is then never offered.
    removeSavedMatch(services());
}

void GameManager::markTurn(Colour c, int mode) {
    moveDieTo(c);
    for (Colour other : turnOrder(mode)) {
        colour_(other).frame->setActive(other == c);
        clearHighlights(other);
    }
}

bool GameManager::restoreSaved(const SavedMatch& m) {
    for (Colour c : kColours) {
        const auto length = colour_(c).movementBlock.size();
        if (static_cast<int>(length) != m.pathLengths[static_cast<size_t>(indexOf(c))]) {
            services().log.warning("Saved match refused: it was played on a board whose " +
                                   lowerWord(c) + " path has " +
                                   std::to_string(m.pathLengths[static_cast<size_t>(indexOf(c))]) +
                                   " squares, this one " + std::to_string(length));
            return false;
        }
    }
    for (Colour c : kColours) {
        ColourSlot& slot = colour_(c);
        const auto i = static_cast<size_t>(indexOf(c));
        const int length = static_cast<int>(slot.movementBlock.size());
        for (int p = 0; p < kPiecesPerColour; ++p) {
            PieceSlot& piece = piece_(c, p);
            piece.steps = m.steps[i][static_cast<size_t>(p)];
            if (piece.steps == 0) {
                piece.piece->setPosition(piece.home);
                squareRecord(c, p) = kNoSquare;
            } else {
                const auto& square = slot.movementBlock[static_cast<size_t>(piece.steps - 1)];
                piece.piece->setPosition(square->position());
                squareRecord(c, p) = square->name();
            }
            piece.button->setEnabled(piece.steps != length);
        }
        slot.totalInHouse = m.inHouse[i];
        if (m.announced[i]) slot.screen->setActive(true);
    }
    turn_ = m.turn;
    lastMoved_ = rules::pieceOfName(m.lastMoved);
    if (lastMoved_)
        currentPlayer = squareRecord(rules::colourOf(*lastMoved_), rules::numberOf(*lastMoved_));
    dieValue_ = m.die;
    rolled_ = m.rolls;
    rollsMade_ = pooled(rolled_).total();
    if (!m.rolled) {
        diceRollButton->interactable = true;
        showTurn(matchMode());
        return true;
    }
    // The roll in progress shows on the die and is played on: its move options a moment
    // later, or the move that was under way, made again from where it started.
    roller_ = turn_;
    diceRollButton->interactable = false;
    showDieFace(dieValue_);
    markTurn(m.turn, matchMode());
    if (const auto piece = rules::pieceOfName(m.moving))
        movePiece(rules::colourOf(*piece), rules::numberOf(*piece));
    else
        startRoutine(PlayersNotInitialized());
    return true;
}

}  // namespace match
