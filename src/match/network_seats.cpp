// An online match on the board: the room server's rolls, moves and turns shown as a
// local match shows its own (the die tumbles, the move options light up a moment later,
// the piece walks its squares, captured pieces go home, the turn's panel lights), and
// this player's taps sent to the server instead of played. The rules are the server's;
// the board only checks that each move fits what it shows.
#include <algorithm>
#include <utility>

#include "match/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "settings/settings.h"

namespace match {

bool GameManager::overNetwork() const {
    return seats_.custom && std::any_of(seats_.kinds.begin(), seats_.kinds.end(),
                                        [](auto k) { return k == shared::SeatKind::Network; });
}

void GameManager::playOverNetwork(RemotePlay taps) {
    remote_ = std::move(taps);
}

void GameManager::showNetworkRoll(Colour c, int value, rules::PieceSet movable, bool mayTap) {
    diceRollButton->interactable = false;
    turn_ = c;
    dieValue_ = value;
    ++rollsMade_;
    roller_ = turn_;
    showDieFace(value);
    countRoll(value);
    networkSettling_ = true;
    startRoutine(NetworkMoveOptions(movable, mayTap));
}

platform::Routine GameManager::NetworkMoveOptions(rules::PieceSet movable, bool mayTap) {
    co_await platform::WaitForSeconds{
        kDieSettleSeconds * settings::Settings::read(services().prefs).animationTimeFactor()};
    networkSettling_ = false;
    if (!turn_) co_return;
    const Colour c = *turn_;
    int only = -1;
    for (int n = 0; n < kPiecesPerColour; ++n) {
        PieceSlot& p = piece_(c, n);
        const bool offered = movable.has(rules::pieceOf(c, n));
        p.border->setActive(offered);
        p.button->interactable = offered && mayTap;
        if (offered) only = n;
    }
    if (movable.empty()) {
        ++noMoves_;
        noMoveColour_ = c;
        rules::Outcome pass;
        pass.kind = rules::MoveKind::Pass;
        record(pass);  // who rolls next comes with the server's turn
        co_return;
    }
    // A lone movable piece of the player's moves by itself when the player asked for that.
    if (mayTap && movable.size() == 1 && settings::Settings::read(services().prefs).autoMove)
        movePiece(c, only);
}

bool GameManager::showNetworkMove(const NetworkMove& m) {
    if (m.piece < 0 || m.piece >= kPiecesPerColour) return false;
    ColourSlot& own = colour_(m.colour);
    PieceSlot& p = piece_(m.colour, m.piece);
    const int length = static_cast<int>(own.movementBlock.size());
    const rules::MovePlan plan = rules::planMove(p.steps, dieValue_, length);
    const bool moves = plan.kind == rules::MoveKind::Advance ||
                       plan.kind == rules::MoveKind::LeaveYard ||
                       plan.kind == rules::MoveKind::EnterHouse;
    if (turn_ != m.colour || p.steps != m.from || !moves || plan.to != m.to) {
        services().log.warning("online: the board cannot play " + pieceName(m.colour, m.piece) +
                               " from " + std::to_string(m.from) + " to " + std::to_string(m.to) +
                               " (it shows " + std::to_string(p.steps) + " with a " +
                               std::to_string(dieValue_) + ")");
        return false;
    }
    clearHighlights(m.colour);
    rules::Outcome news;
    news.kind = plan.kind;
    news.piece = rules::pieceOf(m.colour, m.piece);
    news.from = p.steps;
    news.to = plan.to;
    news.reachedHouse = plan.kind == rules::MoveKind::EnterHouse;
    news.rollAgain = rules::rollsAgain(plan.kind, dieValue_, !m.captured.empty());
    news.nextToRoll = news.rollAgain ? turn_ : nextColour(m.colour, matchMode());
    auto route = routeAlong(m.colour, plan.kind == rules::MoveKind::LeaveYard ? 0 : p.steps,
                            plan.to - p.steps);
    p.steps = plan.to;
    if (news.reachedHouse) {
        own.totalInHouse += 1;
        p.button->setEnabled(false);
    } else {
        lastMoved_ = news.piece;
    }
    record(news);
    networkCaptures_ = m.captured;
    networkMoving_ = true;
    startMoveAnimation(p, std::move(route));
    return true;
}

// The moving piece has arrived: the pieces it captured go home, and a colour that has
// brought every piece home is announced (the match decided as the rules decide it).
void GameManager::finishNetworkMove() {
    networkMoving_ = false;
    for (auto& face : diceFaces_) face->setActive(false);
    const int mode = matchMode();
    if (const auto captured = std::exchange(networkCaptures_, {}); !captured.empty()) {
        for (Colour c : turnOrder(mode)) {
            for (int n = 0; n < kPiecesPerColour; ++n) {
                if (!captured.has(rules::pieceOf(c, n))) continue;
                piece_(c, n).steps = 0;
                placePiece(c, n);
            }
        }
        rules::Outcome news;
        news.kind = rules::MoveKind::Advance;
        news.piece = lastMoved_;
        news.captured = captured;
        news.rollAgain = true;
        news.nextToRoll = turn_;
        record(news, true);
    }
    const auto turn = turn_;
    resolveWins(mode);
    // Who rolls next is the server's to say (its turn follows), unless the match is over.
    if (turn_) turn_ = turn;
}

void GameManager::showNetworkTurn(Colour c, bool mayTap) {
    turn_ = c;
    for (auto& face : diceFaces_) face->setActive(false);
    moveDieTo(c);
    for (Colour other : turnOrder(matchMode())) {
        colour_(other).frame->setActive(other == c);
        clearHighlights(other);
    }
    diceRollButton->interactable = mayTap;
}

void GameManager::placePiece(Colour c, int n) {
    PieceSlot& piece = piece_(c, n);
    const auto& path = colour_(c).movementBlock;
    if (piece.steps <= 0 || static_cast<size_t>(piece.steps) > path.size()) {
        piece.piece->setPosition(piece.home);
        squareRecord(c, n) = kNoSquare;
    } else {
        const auto& square = path[static_cast<size_t>(piece.steps - 1)];
        piece.piece->setPosition(square->position());
        squareRecord(c, n) = square->name();
    }
    piece.button->setEnabled(static_cast<size_t>(piece.steps) != path.size());
}

bool GameManager::setNetworkPosition(const NetworkPosition& pos) {
    const int mode = matchMode();
    for (Colour c : turnOrder(mode)) {
        const int length = static_cast<int>(colour_(c).movementBlock.size());
        for (int n = 0; n < kPiecesPerColour; ++n) {
            const int steps = pos.steps[static_cast<size_t>(indexOf(c))][static_cast<size_t>(n)];
            if (steps < 0 || steps > length) {
                services().log.warning("online: the room's " + pieceName(c, n) + " stands " +
                                       std::to_string(steps) + " steps along a path of " +
                                       std::to_string(length) + " squares on this board");
                return false;
            }
        }
    }
    for (Colour c : turnOrder(mode)) {
        ColourSlot& slot = colour_(c);
        slot.totalInHouse = 0;
        for (int n = 0; n < kPiecesPerColour; ++n) {
            PieceSlot& piece = piece_(c, n);
            piece.steps = pos.steps[static_cast<size_t>(indexOf(c))][static_cast<size_t>(n)];
            placePiece(c, n);
            if (static_cast<size_t>(piece.steps) == slot.movementBlock.size())
                slot.totalInHouse += 1;
        }
        if (slot.totalInHouse >= kPiecesPerColour && !slot.screen->activeSelf()) announceWinner(c);
    }
    networkCaptures_ = {};
    if (!pos.turn) {
        for (auto& face : diceFaces_) face->setActive(false);
        const auto turn = turn_;
        resolveWins(mode);
        if (turn_) turn_ = turn;  // over by the server's word, though not by the pieces
        turn_.reset();
        diceRollButton->interactable = false;
        return true;
    }
    showNetworkTurn(*pos.turn, pos.mayTap && pos.roll == 0);
    if (pos.roll > 0) {
        dieValue_ = pos.roll;
        showDieFace(pos.roll);
        for (int n = 0; n < kPiecesPerColour; ++n) {
            PieceSlot& p = piece_(*pos.turn, n);
            const bool offered = pos.movable.has(rules::pieceOf(*pos.turn, n));
            p.border->setActive(offered);
            p.button->interactable = offered && pos.mayTap;
        }
    }
    return true;
}

}  // namespace match
