// The seats of a custom match that the computer plays. Such a seat rolls as soon as its
// turn is shown and chooses as soon as its move options are, the pace of the
// computer-played green: easy by green's rule (on a six a piece drawn at random, else
// the first movable one), normal and hard by the levels' choices.
#include <algorithm>
#include <map>
#include <utility>

#include "match/game_manager.h"
#include "match/levels/levels.h"
#include "match/saved_match.h"
#include "match/square_sensor.h"
#include "menu/main_menu_manager.h"
#include "platform/core/errors.h"

namespace match {

bool GameManager::computerSeat(Colour c) const {
    const auto kind = seats_.kinds[static_cast<size_t>(indexOf(c))];
    return seats_.custom && kind != shared::SeatKind::Person && kind != shared::SeatKind::Network;
}

void GameManager::takeSeats(menu::MainMenuManager& menu) {
    seats_ = shared::chosenSeats(services());
    // A custom match seats the computer by its own choice; a "Play vs Computer" mark left
    // in the store must not add a computer-played green to it.
    if (seats_.custom) isAi = 0;
    avatars_ = menu.drawnAvatars();
    if (auto resumed = std::exchange(pendingResume(services()), std::nullopt)) {
        // The opponents keep the faces they had; a slot whose saved avatar the menu does
        // not hold keeps the one just drawn.
        for (int c = 0; c < 4; ++c) {
            const int saved = resumed->avatars[static_cast<size_t>(c)];
            if (saved != kNoAvatar && menu.showAvatar(c, saved))
                avatars_[static_cast<size_t>(c)] = saved;
        }
        if (restoreSaved(*resumed)) return;
    }
    // An online match is the room server's to keep and leaves the local one as it was.
    if (overNetwork()) return;
    if (seats_.custom) separateAvatars(menu);
    // A new match takes the place of any match saved before.
    clearSavedMatch();
    const auto& order = turnOrder(matchMode());
    if (!order.empty() && computerSeat(order.front())) DiceRoll();
}

void GameManager::separateAvatars(menu::MainMenuManager& menu) {
    const int count = static_cast<int>(menu.profileImgsPrfbs.size());
    std::vector<bool> taken(static_cast<size_t>(std::max(count, 0)), false);
    int shown = 0;
    for (int c : {3, 2, 1}) {  // in the order the menu draws them: yellow, blue, green
        int& avatar = avatars_[static_cast<size_t>(c)];
        if (avatar < 0 || avatar >= count) continue;
        if (taken[static_cast<size_t>(avatar)] && shown < count) {
            int next = avatar;
            while (taken[static_cast<size_t>(next)]) next = (next + 1) % count;
            if (menu.showAvatar(c, next)) avatar = next;
        }
        taken[static_cast<size_t>(avatar)] = true;
        ++shown;
    }
}

const rules::Board& GameManager::rulesBoard() {
    if (board_) return *board_;
    std::array<std::vector<int>, rules::kColourCount> paths;
    std::vector<uint8_t> safe;
    std::map<const platform::GameObject*, int> cellOfSquare;
    for (Colour c : kColours) {
        auto& cells = paths[static_cast<size_t>(indexOf(c))];
        for (const auto& square : colour_(c).movementBlock) {
            const platform::GameObject* o = square.get();
            auto [it, added] = cellOfSquare.emplace(o, static_cast<int>(cellOfSquare.size()));
            if (added) safe.push_back(o && o->name() == kSafeSquareName ? 1 : 0);
            cells.push_back(it->second);
        }
    }
    auto made = rules::Board::make(paths, safe);
    if (!made.board) throw platform::InvalidArgument("the board: " + made.error);
    return board_.emplace(std::move(*made.board));
}

rules::Position GameManager::snapshotFor(std::optional<Colour> c) const {
    rules::Position pos;
    for (Colour colour : turnOrder(matchMode())) pos.order[pos.colourCount++] = colour;
    for (Colour colour : kColours)
        for (int p = 0; p < kPiecesPerColour; ++p)
            pos.steps[static_cast<size_t>(indexOf(rules::pieceOf(colour, p)))] =
                static_cast<uint8_t>(std::clamp(stepsOf(colour, p), 0, rules::kMaxPathLength));
    pos.toRoll = c;
    pos.lastMoved = lastMoved_;
    return pos;
}

void GameManager::chooseForSeat(Colour c) {
    const auto kind = seats_.kinds[static_cast<size_t>(indexOf(c))];
    if (kind == shared::SeatKind::Easy) {
        chooseByEasyRule(c);
        return;
    }
    const auto& board = rulesBoard();
    const auto pos = snapshotFor(c);
    const auto piece = kind == shared::SeatKind::Hard ? levels::chooseHard(board, pos, dieValue_)
                                                      : levels::chooseNormal(board, pos, dieValue_);
    if (piece) movePiece(c, rules::numberOf(*piece));
}

}  // namespace match
