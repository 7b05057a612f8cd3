/*
 * Turns the room view, the session's state and typed text into the strings the friends' screen
 * shows. The functions keep nothing between calls, and the current time is passed in, so the same
 * input gives the same words. Seat lines draw on the colour and avatar tables here, and the
 * invitation's text wraps the link built from the server's address.
 */
#include "online/friends_texts.h"

#include <array>
#include <cctype>
#include <cmath>

#include "protocol/names.h"

namespace online {

using namespace protocol;

namespace {

// Both tables are indexed by the Colour value and must keep the same order.
constexpr std::array<const char*, 4> kColourWords{"Red", "Green", "Blue", "Yellow"};
constexpr std::array<const char*, 4> kColourFills{"#E53935", "#43A047", "#1E88E5", "#F9A825"};
// The menu's avatars, in the order of its choices (the profile's "ProfileImg").
constexpr std::array<const char*, 6> kAvatars{"fox", "panda", "robot", "cat", "frog", "owl"};

constexpr const char* kOnlineDot = "#66BB6A";
constexpr const char* kAwayDot = "#FFB300";
constexpr const char* kOffDot = "#78909C";

}  // namespace

std::optional<std::string> roomCodeOf(const std::string& typed) {
    std::string code;
    // Read as unsigned char because isspace and its kin are undefined for negative values, which a
    // plain char may hold for non-ASCII text.
    for (unsigned char ch : typed) {
        if (std::isspace(ch)) continue;
        // Blanks are dropped wherever they stand, but another sign refuses the whole text: "AB
        // 12CD" passes, "AB-12CD" does not.
        if (!std::isalnum(ch)) return std::nullopt;
        code += static_cast<char>(std::toupper(ch));
    }
    if (code.size() != 6) return std::nullopt;
    return code;
}

std::string colourWord(Colour c) {
    const auto i = static_cast<size_t>(c);
    return i < kColourWords.size() ? kColourWords[i] : "?";
}

std::string avatarPicture(int n) {
    if (n < 0 || n >= static_cast<int>(kAvatars.size())) return "";
    return std::string("Assets/Pictures/avatars/") + kAvatars[static_cast<size_t>(n)] + ".png";
}

SeatLines seatLines(const RoomView& room, const SeatInfo& seat) {
    SeatLines l;
    l.dot = kOffDot;
    // The remainder keeps an unexpected colour inside the table: 5 would take entry 1.
    l.avatarFill = kColourFills[static_cast<size_t>(seat.colour) % kColourFills.size()];
    const bool mine = room.seat() == seat.colour;
    if (seat.kind != SeatKind::Person) {
        l.name = "Computer";
        l.state = colourWord(seat.colour) + ", " + std::string(tokenOf(seat.kind)) + " level";
        return l;
    }
    if (!seat.taken) {
        l.name = "Waiting for a friend...";
        l.state = colourWord(seat.colour);
        return l;
    }
    l.name = seat.name ? *seat.name : "Player";
    if (mine) l.name += " (you)";
    // A seat without an avatar becomes -1, which yields no picture, and the seat's colour stays as
    // the fill.
    l.avatarPicture = avatarPicture(seat.avatar.value_or(-1));
    if (!l.avatarPicture.empty()) l.avatarFill = "#FFFFFF";
    std::string state;
    switch (room.stateOf(seat.colour)) {
        case SeatState::Online:
            state = "online";
            l.dot = kOnlineDot;
            break;
        case SeatState::Away:
            state = "away";
            l.dot = kAwayDot;
            break;
        case SeatState::Covered:
            // The dot keeps the grey set at the top.
            state = "the computer plays for them";
            break;
        default:
            state = "joined";
            break;
    }
    l.state = colourWord(seat.colour) + ", " + state;
    if (room.inRoom() && room.room().host == seat.colour) l.state += ", host";
    return l;
}

std::string linkNote(const OnlineSession& session, double now) {
    // A refusal comes before the link's state, so it hides the countdown for as long as the
    // session holds it.
    if (session.lastError()) return std::string(sentenceOf(session.lastError()->code));
    switch (session.status()) {
        case LinkStatus::Unreachable:
            return "The server could not be reached. Check your connection and tap Retry.";
        case LinkStatus::Reconnecting: {
            // Rounded up so the count does not reach 0 early: 2.3 seconds left reads "3 s". Once
            // the time has passed, max gives 0 and the line drops the number.
            const double wait = std::ceil(std::max(0.0, session.retryAt() - now));
            return wait >= 1 ? "Connection lost. Trying again in " +
                                   std::to_string(static_cast<int>(wait)) + " s..."
                             : "Connection lost. Trying again...";
        }
        default:
            return "";
    }
}

std::string spectatorLine(const RoomView& room) {
    if (room.spectator()) return "You are watching";
    const int n = room.presence().spectators;
    return n > 0 ? std::to_string(n) + " watching" : "";
}

std::string inviteLink(const std::string& serverUrl, const std::string& code) {
    std::string site = serverUrl;
    if (site.rfind("wss://", 0) == 0) site = "https://" + site.substr(6);
    if (site.rfind("ws://", 0) == 0) site = "http://" + site.substr(5);
    // The size test comes first because size() - 3 would wrap round on a shorter text and compare
    // would throw.
    if (site.size() >= 3 && site.compare(site.size() - 3, 3, "/ws") == 0)
        site.resize(site.size() - 3);
    // One closing slash is removed, since the next line adds its own.
    if (!site.empty() && site.back() == '/') site.pop_back();
    return site + "/?room=" + code;
}

std::string inviteText(const std::string& serverUrl, const std::string& code) {
    return "Play Ludo with me! Room code " + code + ": " + inviteLink(serverUrl, code);
}

}  // namespace online
