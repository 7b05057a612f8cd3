// What the room shows of this player: the profile's name and avatar, made fit for the
// protocol (a name of 1 to 20 characters without control characters, an avatar 0 to 99).
#pragma once

#include <string>

namespace platform {
class PrefsStore;
}

namespace online {

struct PlayerCard {
    std::string name;
    int avatar = 0;
};

PlayerCard playerCard(const platform::PrefsStore& prefs);

// `name` cut to at most 20 characters (code points), control characters and invalid bytes
// left out; "Player" when nothing is left.
std::string roomName(const std::string& name);

}  // namespace online
