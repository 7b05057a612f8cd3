/*
 * Keeps one seat as four separate string entries in the preferences store. Reading returns no seat
 * when the server, code or token fails its check, while a bad event number only falls back to 0;
 * writing checks nothing.
 */
#include "online/seat_record.h"

#include <algorithm>
#include <charconv>

#include "platform/prefs/prefs_store.h"

namespace online {

namespace {

bool lowerHex(const std::string& s, size_t length) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

std::optional<SeatRecord> readSeatRecord(platform::PrefsStore& prefs) {
    SeatRecord r;
    r.server = prefs.getString(kSeatServerKey);
    r.code = prefs.getString(kRoomKey);
    r.token = prefs.getString(kTokenKey);
    const std::string event = prefs.getString(kEventKey);
    if (r.server.empty() || r.code.size() != 6 || !lowerHex(r.token, 32)) return std::nullopt;
    auto [p, ec] = std::from_chars(event.data(), event.data() + event.size(), r.lastEvent);
    // from_chars stops at the first character that is not a digit, so "12x" yields 12 with p short
    // of the end. That, an empty entry or an overflow resets the number to 0 and keeps the seat.
    if (ec != std::errc() || p != event.data() + event.size()) r.lastEvent = 0;
    return r;
}

void writeSeatRecord(platform::PrefsStore& prefs, const SeatRecord& r) {
    prefs.setString(kSeatServerKey, r.server);
    prefs.setString(kRoomKey, r.code);
    prefs.setString(kTokenKey, r.token);
    prefs.setString(kEventKey, std::to_string(r.lastEvent));
}

void clearSeatRecord(platform::PrefsStore& prefs) {
    for (const char* key : {kSeatServerKey, kRoomKey, kTokenKey, kEventKey})
        if (prefs.hasKey(key)) prefs.deleteKey(key);
}

}  // namespace online
