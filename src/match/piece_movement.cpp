// One move of one piece, shared by the sixteen movement operations: a normal move, an
// entry from the yard on a six, an exact entry into the house, or a refusal.
#include "match/game_manager.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/motion/tween.h"
#include "settings/settings.h"

namespace match {

std::vector<platform::Vec3> GameManager::routeAlong(Colour c, int from, int count) const {
    const auto& path = colour_(c).movementBlock;
    if (count < 1) throw platform::InvalidArgument("a move needs a roll of 1 to 6");
    std::vector<platform::Vec3> route;
    route.reserve(static_cast<size_t>(count));
    for (int i = from; i < from + count; ++i) {
        if (i < 0 || static_cast<size_t>(i) >= path.size())
            throw platform::IndexOutOfRange("square " + std::to_string(i) + " of a path of " +
                                            std::to_string(path.size()));
        route.push_back(path[static_cast<size_t>(i)]->position());
    }
    return route;
}

void GameManager::startMoveAnimation(const PieceSlot& p, std::vector<platform::Vec3> route) {
    // Fast animations halve the move's duration: the piece goes twice as fast.
    const double factor = settings::Settings::read(services().prefs).animationTimeFactor();
    const float speed = factor == 1.0 ? kPieceSpeed : static_cast<float>(kPieceSpeed / factor);
    services().tweens.moveAlong({p.piece, std::move(route), speed, platform::Easing::ExpoOut,
                                 objectHandle(), "InitializeDice"});
}

void GameManager::record(const rules::Outcome& outcome, bool capture) {
    plays_.push_back({rollsMade_, dieValue_, roller_, capture, outcome});
}

void GameManager::movePiece(Colour c, int piece) {
    if (overNetwork()) {
        // The server moves: a tap of an offered piece asks it to.
        if (!piece_(c, piece).button->interactable || !remote_) return;
        clearHighlights(c);
        remote_->pieceTapped(c, piece);
        return;
    }
    ColourSlot& own = colour_(c);
    PieceSlot& p = piece_(c, piece);
    const rules::Piece moving = rules::pieceOf(c, piece);
    const int r = dieValue_;
    const int s = p.steps;
    const int length = static_cast<int>(own.movementBlock.size());

    clearHighlights(c);
    // Another colour's piece, or any piece of a decided match, is refused.
    const rules::MovePlan plan =
        turn_ == c ? rules::planMove(s, r, length) : rules::MovePlan{rules::MoveKind::Refused, s};
    // A move that starts is saved first, with the board as it stands before it, so that a
    // resume makes this move again rather than letting another be chosen for the roll.
    if (plan.kind == rules::MoveKind::Advance || plan.kind == rules::MoveKind::LeaveYard ||
        plan.kind == rules::MoveKind::EnterHouse)
        saveMatch(true, moving);
    rules::Outcome news;
    news.kind = plan.kind;
    news.piece = moving;
    news.from = s;
    news.to = plan.to;
    switch (plan.kind) {
        case rules::MoveKind::Advance:
        case rules::MoveKind::LeaveYard: {
            auto route =
                routeAlong(c, plan.kind == rules::MoveKind::LeaveYard ? 0 : s, plan.to - s);
            p.steps = plan.to;
            // The next turn is decided as the move starts; a capture may still give the
            // mover another roll when the move ends.
            news.rollAgain = rules::rollsAgain(plan.kind, r, false);
            if (news.rollAgain) {
                turn_ = c;
            } else if (const auto next = nextColour(c, matchMode())) {
                turn_ = *next;
            }
            news.nextToRoll = turn_;
            record(news);
            if (plan.kind == rules::MoveKind::LeaveYard) lastMoved_ = moving;
            startMoveAnimation(p, std::move(route));
            lastMoved_ = moving;
            return;
        }
        case rules::MoveKind::EnterHouse:
            // Into the house: the colour plays again, and this piece is done for the match.
            startMoveAnimation(p, routeAlong(c, s, plan.to - s));
            p.steps = plan.to;
            turn_ = c;
            own.totalInHouse += 1;
            news.reachedHouse = true;
            news.rollAgain = rules::rollsAgain(plan.kind, r, false);
            news.nextToRoll = turn_;
            record(news);
            services().log.info("Great job....");
            p.button->setEnabled(false);
            return;
        case rules::MoveKind::Stay:
            record(news);
            return;  // a piece in the yard without a six stays; nothing else happens
        default:
            break;
    }
    services().log.info("You need " + std::to_string(length - s) + "steps to enter into the house");
    // A decided match stays decided: a refusal hands no turn to anyone then.
    if (turn_) {
        if (const auto next = rules::refusalHandsTurnTo(snapshotFor(turn_), moving, r))
            turn_ = *next;
    }
    news.nextToRoll = turn_;
    record(news);
    InitializeDice();
}

}  // namespace match
