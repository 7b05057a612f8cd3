/*
 * Turns the stored profile into a name and an avatar fit for the room. The name is walked as
 * UTF-8, one character at a time, and the avatar number is checked against its range.
 */
#include "online/player_card.h"

#include "platform/prefs/prefs_store.h"

namespace online {

std::string roomName(const std::string& name) {
    std::string out;
    int count = 0;
    // Blanks count towards the 20 although the outer ones are trimmed later: 3 blanks and 20
    // letters leave 17 letters.
    for (size_t i = 0; i < name.size() && count < 20;) {
        const auto b = static_cast<unsigned char>(name[i]);
        // The lead byte's high bits give the length: 0xC3 shifted by 5 is 6, so two bytes.
        const size_t len = b < 0x80         ? 1
                           : (b >> 5) == 6  ? 2
                           : (b >> 4) == 14 ? 3
                           : (b >> 3) == 30 ? 4
                                            : 0;
        bool ok = len > 0 && i + len <= name.size();
        for (size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(name[i + k]) >> 6) == 2;
        if (!ok) {
            ++i;  // a byte that starts no character
            continue;
        }
        // Control characters: C0, DEL and C1 (U+0080..U+009F, bytes C2 80..C2 9F).
        const bool control =
            (len == 1 && (b < 0x20 || b == 0x7f)) ||
            (len == 2 && b == 0xc2 && static_cast<unsigned char>(name[i + 1]) < 0xa0);
        if (!control) {
            out.append(name, i, len);
            ++count;
        }
        i += len;
    }
    // Leading and trailing blanks say nothing.
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    return out.empty() ? "Player" : out;
}

PlayerCard playerCard(const platform::PrefsStore& prefs) {
    PlayerCard c;
    c.name = roomName(prefs.getString("PlayerUserName"));
    const int avatar = prefs.getInt("ProfileImg");
    // Out of range falls back to 0 rather than the nearest limit: 100 gives 0, not 99.
    c.avatar = avatar >= 0 && avatar <= 99 ? avatar : 0;
    return c;
}

}  // namespace online
