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

void GameManager::movePiece(Colour c, int piece) {
    ColourSlot& own = colour_(c);
    PieceSlot& p = piece_(c, piece);
    const std::string& token = colourToken(c);
    const int r = selectDiceNumAnimation;
    const int s = p.steps;
    const int length = static_cast<int>(own.movementBlock.size());
    const int ahead = length - s;

    clearHighlights(c);
    const bool ourTurn = playerTurn == token;
    if (ourTurn && r < ahead) {
        if (s >= 1) {
            auto route = routeAlong(c, s, r);
            p.steps += r;
            if (r == 6) {
                playerTurn = token;
            } else if (const auto next = nextColour(c, matchMode())) {
                playerTurn = colourToken(*next);
            }
            startMoveAnimation(p, std::move(route));
            currentPlayerName = pieceName(c, piece);
        } else if (r == 6) {
            auto route = routeAlong(c, 0, 1);
            p.steps = 1;
            playerTurn = token;
            currentPlayerName = pieceName(c, piece);
            startMoveAnimation(p, std::move(route));
        }
        // A piece in the yard without a six stays; nothing else happens.
        return;
    }
    if (ourTurn && r == ahead) {
        // Into the house: the colour plays again, and this piece is done for the match.
        startMoveAnimation(p, routeAlong(c, s, r));
        p.steps += r;
        playerTurn = token;
        own.totalInHouse += 1;
        services().log.info("Great job....");
        p.button->setEnabled(false);
        return;
    }
    services().log.info("You need " + std::to_string(ahead) + "steps to enter into the house");
    bool othersInYard = true;
    for (int other = 0; other < kPiecesPerColour; ++other)
        if (other != piece && own.pieces[static_cast<size_t>(other)].steps != 0)
            othersInYard = false;
    if (othersInYard && r != 6) {
        if (const auto next = nextColour(c, matchMode())) playerTurn = colourToken(*next);
    }
    InitializeDice();
}

}  // namespace match
