/*
 * Turns the words of a `match` command into a mode and four seats, checking them from left to
 * right and throwing at the first bad one, so no partly filled result is returned.
 */
#include "app/match_seating.h"

#include <algorithm>
#include <stdexcept>

namespace app {

namespace {

// A word's position is its colour number (red 0, green 1, blue 2, yellow 3). It is compared with
// the numbers from coloursOfMode and indexes `kinds`, so the order must not change.
const std::array<std::string, 4> kColourWords{"red", "green", "blue", "yellow"};

}  // namespace

MatchSeating parseMatchSeating(const std::vector<std::string>& words) {
    MatchSeating out;
    const std::string& mode = words.at(1);
    if (mode == "2" || mode == "3" || mode == "4")
        out.mode = mode[0] - '0';
    else
        throw std::invalid_argument("\"" + mode + "\" is not a match mode (2, 3 or 4)");
    const auto inPlay = shared::coloursOfMode(out.mode);
    // `kinds` starts with a valid value in each place, so it cannot show whether a colour was
    // listed; this array can.
    std::array<bool, 4> given{};
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        const auto eq = word.find('=');
        if (eq == std::string::npos)
            throw std::invalid_argument("\"" + word + "\" is not COLOUR=KIND");
        // Splits at the first equals sign: "blue=easy" gives "blue" and "easy".
        const std::string colour = word.substr(0, eq), kind = word.substr(eq + 1);
        const auto at = std::find(kColourWords.begin(), kColourWords.end(), colour);
        if (at == kColourWords.end())
            throw std::invalid_argument("unknown colour \"" + colour +
                                        "\" (red, blue, green or yellow)");
        const int c = static_cast<int>(at - kColourWords.begin());
        if (std::find(inPlay.begin(), inPlay.end(), c) == inPlay.end())
            throw std::invalid_argument(colour + " is not in play in a match of " + mode +
                                        " colours");
        const auto seat = shared::seatKindOfWord(kind);
        if (!seat)
            throw std::invalid_argument("unknown kind \"" + kind + "\" for " + colour +
                                        " (person, easy, normal or hard)");
        if (given[static_cast<size_t>(c)]) throw std::invalid_argument(colour + " is seated twice");
        given[static_cast<size_t>(c)] = true;
        out.kinds[static_cast<size_t>(c)] = *seat;
    }
    return out;
}

}  // namespace app
