// The seat this player holds online, kept in the preferences store so that a reload of
// the page or a restart of the game takes it again: the server, the room's code, the
// seat's token and the last event the board showed. Keys start with "ludo." (the
// player's extras); a store without them plays as before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class PrefsStore;
}

namespace online {

// The setting: the room server the desktop connects to.
inline constexpr const char* kServerKey = "ludo.online.server";
// The seat: where it was taken, its room, token and last event shown.
inline constexpr const char* kSeatServerKey = "ludo.online.seat.server";
inline constexpr const char* kRoomKey = "ludo.online.seat.room";
inline constexpr const char* kTokenKey = "ludo.online.seat.token";
inline constexpr const char* kEventKey = "ludo.online.seat.event";

struct SeatRecord {
    std::string server;
    std::string code;
    std::string token;
    std::uint64_t lastEvent = 0;
};

// The stored seat, or nothing when none is stored or what is stored is not a seat (a
// token that is not 32 hexadecimal digits, a code that is not 6 characters...).
std::optional<SeatRecord> readSeatRecord(platform::PrefsStore& prefs);
// Stores the seat; throws PrefsError as the store does.
void writeSeatRecord(platform::PrefsStore& prefs, const SeatRecord& r);
// Forgets the seat (left, or the server no longer knows it).
void clearSeatRecord(platform::PrefsStore& prefs);

}  // namespace online
