// Who plays each colour of a custom match: a person, or the computer at one of three
// levels. The menu's "Custom match" screen, the runner's `match` command and a resumed
// match fill the chosen seats before the match scene loads; match start takes them.
// The four mode buttons clear the choice, so their matches are seated as before.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/facilities.h"
#include "platform/core/services.h"

namespace shared {

// Network: a seat of an online match, played over the network (the room server decides
// its rolls and moves; its person taps elsewhere, or here when it is this player's). Only
// an online match seats it; a local match's choice and a saved match name the other four.
enum class SeatKind { Person = 0, Easy = 1, Normal = 2, Hard = 3, Network = 4 };

// The words of the kinds a local match may choose.
inline constexpr std::array<std::string_view, 4> kSeatKindWords{"person", "easy", "normal", "hard"};

inline std::string_view seatKindWord(SeatKind k) {
    if (k == SeatKind::Network) return "network";
    return kSeatKindWords[static_cast<size_t>(k)];
}

inline std::optional<SeatKind> seatKindOfWord(std::string_view word) {
    for (size_t i = 0; i < kSeatKindWords.size(); ++i)
        if (kSeatKindWords[i] == word) return static_cast<SeatKind>(i);
    return std::nullopt;
}

// What a screen calls a computer seat: "Computer: easy", "Computer: normal",
// "Computer: hard"; `person` for a person's seat.
inline const char* seatCaption(SeatKind k, const char* person) {
    switch (k) {
        case SeatKind::Easy:
            return "Computer: easy";
        case SeatKind::Normal:
            return "Computer: normal";
        case SeatKind::Hard:
            return "Computer: hard";
        default:
            return person;
    }
}

// The colours in play for a match mode (2, 3 or 4), by colour index in turn order: red
// and green; red, blue and yellow; red, blue, green and yellow. Empty for other modes.
inline std::span<const int> coloursOfMode(int mode) {
    static constexpr std::array<int, 2> two{0, 1};
    static constexpr std::array<int, 3> three{0, 2, 3};
    static constexpr std::array<int, 4> four{0, 2, 1, 3};
    switch (mode) {
        case 2:
            return two;
        case 3:
            return three;
        case 4:
            return four;
        default:
            return {};
    }
}

// Seats by colour index: red, green, blue, yellow (the match's colour order).
struct SeatChoice {
    bool custom = false;  // false: the seats of the four mode buttons
    std::array<SeatKind, 4> kinds{SeatKind::Person, SeatKind::Person, SeatKind::Person,
                                  SeatKind::Person};
};

// Four seats by colour index as words joined by ",": "person,easy,normal,hard".
inline std::string seatKindsWords(const std::array<SeatKind, 4>& kinds) {
    std::string out;
    for (SeatKind k : kinds) {
        if (!out.empty()) out += ',';
        out += seatKindWord(k);
    }
    return out;
}

// The four seats of such words; nullopt for anything else.
inline std::optional<std::array<SeatKind, 4>> seatKindsOfWords(std::string_view words) {
    std::array<SeatKind, 4> kinds{};
    for (size_t c = 0; c < kinds.size(); ++c) {
        const size_t end = c + 1 < kinds.size() ? words.find(',') : words.size();
        if (end == std::string_view::npos) return std::nullopt;
        const auto kind = seatKindOfWord(words.substr(0, end));
        if (!kind) return std::nullopt;
        kinds[c] = *kind;
        words.remove_prefix(std::min(end + 1, words.size()));
    }
    return kinds;
}

// The choice for the next match scene: one value per engine, kept across its scenes.
inline SeatChoice& chosenSeats(platform::Services& services) {
    return services.facilities.state<SeatChoice>();
}

}  // namespace shared
