/*
 * Checks that a room's match fits this board, then seats the match scene for it and leaves an
 * OnlineMatchEntry for OnlineBoard and OnlinePlay to act on.
 */
#include "online/online_match.h"

#include <algorithm>
#include <array>
#include <vector>

#include "match/game_manager.h"
#include "menu/custom_match.h"
#include "online/online_play.h"
#include "online/room_view.h"
#include "platform/core/facilities.h"
#include "platform/core/scene_graph.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "shared/seats.h"
#include "shared/shared_names.h"

namespace online {

bool enterOnlineMatch(platform::Services& s, const RoomView& room, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (!OnlinePlay::find(s.graph)) return refuse("this run is in no room");
    if (!room.position() || room.room().seats.empty())
        return refuse("the room's match has not started");
    const int mode = static_cast<int>(room.room().seats.size());
    const auto wanted = shared::coloursOfMode(mode);
    std::vector<int> want(wanted.begin(), wanted.end()), have;
    for (const auto& seat : room.room().seats) have.push_back(static_cast<int>(seat.colour));
    // Both lists are sorted because the room may name its seats in any order: yellow, red, blue
    // still fits a match of three.
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    if (want != have)
        return refuse("this board plays red and green; red, blue and yellow; or all four colours");

    // Nothing has been changed up to here, so a refusal leaves the seats and the entry as they
    // were.
    std::array<shared::SeatKind, 4> kinds;
    kinds.fill(shared::SeatKind::Network);
    menu::seatCustomMatch(s, mode, kinds);
    auto& entry = s.facilities.state<OnlineMatchEntry>();
    entry.wanted = true;
    entry.match = room.room().match;
    // Without a menu manager the menu scene loads first; OnlinePlay::update sees throughMenu and
    // loads the match scene once the manager exists.
    entry.throughMenu = !s.graph.find(match::kMenuManagerObject);
    s.scenes.load(entry.throughMenu ? shared::kMenuScene : shared::kMatchScene);
    return true;
}

}  // namespace online
