// Entering the match scene for an online room's match: the board seated with the room's
// colours, every seat one played over the network (the room server decides each roll
// and move; this player's taps go to it), and the board set where the room is when it
// starts, without the moves that led there. The lobby's Start, a rematch, "Resume match"
// and the runner's `online board` come through here.
#pragma once

#include <string>

namespace platform {
struct Services;
}

namespace online {

class RoomView;

// What enterOnlineMatch asked of the next match scene, kept by the engine.
struct OnlineMatchEntry {
    bool wanted = false;              // the next board to start is this room's
    bool throughMenu = false;         // the menu scene (with its manager) is loading first
    int match = 0;                    // the room's match number the board shows
    bool onceTheRoomAnswers = false;  // a resumed seat: the board once the room's match is known
};

// Loads the match scene (through the menu scene when its manager is not there) for the
// room's match. False, with nothing changed and the reason in `why`, when the room has
// no match under way, this run holds no session, or the room's colours are not a set
// this board plays (two: red and green; three: red, blue and yellow; four).
bool enterOnlineMatch(platform::Services& services, const RoomView& room,
                      std::string* why = nullptr);

}  // namespace online
