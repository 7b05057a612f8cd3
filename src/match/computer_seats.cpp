// The seats of a custom match that the computer plays. Such a seat rolls as soon as its
// turn is shown and chooses as soon as its move options are, the pace of the
// computer-played green: easy by green's rule (on a six a piece drawn at random, else
// the first movable one), normal and hard by the levels' choices.
#include <map>
#include <utility>

#include "match/game_manager.h"
#include "match/levels/levels.h"
#include "match/saved_match.h"

namespace match {

namespace {

constexpr std::string_view kSafeSquare = "Star";

}  // namespace

bool GameManager::computerSeat(Colour c) const {
    return seats_.custom &&
           seats_.kinds[static_cast<size_t>(indexOf(c))] != shared::SeatKind::Person;
}

void GameManager::takeSeats() {
    seats_ = shared::chosenSeats();
    // A custom match seats the computer by its own choice; a "Play vs Computer" mark left
    // in the store must not add a computer-played green to it.
    if (seats_.custom) isAi = 0;
    if (auto resumed = std::exchange(pendingResume(), std::nullopt)) {
        if (restoreSaved(*resumed)) return;
    }
    // A new match takes the place of any match saved before.
    clearSavedMatch();
    const auto& order = turnOrder(matchMode());
    if (!order.empty() && computerSeat(order.front())) DiceRoll();
}

const levels::BoardGeometry& GameManager::boardGeometry() {
    if (geometry_) return *geometry_;
    levels::BoardGeometry g;
    std::map<const platform::GameObject*, int> cellOfSquare;
    for (Colour c : kColours) {
        auto& cells = g.cells[static_cast<size_t>(indexOf(c))];
        for (const auto& square : colour_(c).movementBlock) {
            const platform::GameObject* o = square.get();
            auto [it, added] = cellOfSquare.emplace(o, static_cast<int>(cellOfSquare.size()));
            if (added) g.safe.push_back(o && o->name() == kSafeSquare ? 1 : 0);
            cells.push_back(it->second);
        }
    }
    g.finish();
    return geometry_.emplace(std::move(g));
}

levels::BoardSnapshot GameManager::snapshotFor(Colour c, int roll) {
    levels::BoardSnapshot s;
    for (Colour colour : kColours)
        for (int p = 0; p < kPiecesPerColour; ++p)
            s.steps[static_cast<size_t>(indexOf(colour))][static_cast<size_t>(p)] =
                stepsOf(colour, p);
    for (Colour colour : turnOrder(matchMode()))
        if (s.players < levels::kColourCount)
            s.order[static_cast<size_t>(s.players++)] = indexOf(colour);
    s.mover = indexOf(c);
    s.roll = roll;
    return s;
}

void GameManager::chooseForSeat(Colour c) {
    const auto kind = seats_.kinds[static_cast<size_t>(indexOf(c))];
    if (kind == shared::SeatKind::Easy) {
        chooseByEasyRule(c);
        return;
    }
    const auto& g = boardGeometry();
    const auto s = snapshotFor(c, selectDiceNumAnimation);
    const int piece =
        kind == shared::SeatKind::Hard ? levels::chooseHard(g, s) : levels::chooseNormal(g, s);
    if (piece >= 0) movePiece(c, piece);
}

}  // namespace match
