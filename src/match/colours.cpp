/*
 * Translates colours to and from words and piece names, and answers turn-order questions. inPlay,
 * nextColour and opponentsOf all work from turnOrder, so a mode outside 2 to 4 yields an empty
 * order and from it false, nullopt or an empty list.
 */
#include "match/colours.h"

#include <algorithm>

namespace match {

namespace {

// Indexed by indexOf, so both tables must keep the rules' colour numbering.
const std::array<std::string, 4> kLower{"red", "green", "blue", "yellow"};
const std::array<std::string, 4> kCapital{"Red", "Green", "Blue", "Yellow"};

}  // namespace

const std::string& lowerWord(Colour c) {
    return kLower[static_cast<size_t>(indexOf(c))];
}
const std::string& capitalWord(Colour c) {
    return kCapital[static_cast<size_t>(indexOf(c))];
}

std::optional<Colour> colourOfToken(const std::string& token) {
    return rules::colourOfToken(token);
}

std::string pieceName(Colour c, int piece) {
    return std::string(colourToken(c)) + " PLAYER " + std::to_string(piece + 1);
}

std::optional<Colour> colourOfPieceName(const std::string& name) {
    for (Colour c : kColours)
        if (name.find(std::string(colourToken(c)) + " PLAYER") != std::string::npos) return c;
    return std::nullopt;
}

std::optional<std::pair<Colour, int>> pieceOfName(const std::string& name) {
    const auto c = colourOfPieceName(name);
    if (!c) return std::nullopt;
    // The colour search accepts surrounding text, so the whole name is compared here: "RED PLAYER
    // 1" gives (Red, 0), "RED PLAYER 5" nullopt.
    for (int p = 0; p < kPiecesPerColour; ++p)
        if (pieceName(*c, p) == name) return std::pair{*c, p};
    return std::nullopt;
}

const std::vector<Colour>& turnOrder(int mode) {
    // Built on the first call and kept, so returned references stay valid between calls; slots 0
    // and 1 stay empty.
    static const auto orders = [] {
        std::array<std::vector<Colour>, 5> out;
        for (int m = 2; m <= 4; ++m)
            for (Colour c : rules::coloursOfMode(m)) out[static_cast<size_t>(m)].push_back(c);
        return out;
    }();
    static const std::vector<Colour> none;
    return mode >= 2 && mode <= 4 ? orders[static_cast<size_t>(mode)] : none;
}

bool inPlay(Colour c, int mode) {
    const auto& order = turnOrder(mode);
    return std::find(order.begin(), order.end(), c) != order.end();
}

std::optional<Colour> nextColour(Colour c, int mode) {
    const auto& order = turnOrder(mode);
    const auto it = std::find(order.begin(), order.end(), c);
    if (it == order.end()) return std::nullopt;
    const auto next = it + 1;
    return next == order.end() ? order.front() : *next;
}

std::vector<Colour> opponentsOf(Colour c, int mode) {
    std::vector<Colour> out;
    if (!inPlay(c, mode)) return out;
    // Walks the turn order until it comes round to c, so four colours in play give three
    // opponents.
    for (auto n = nextColour(c, mode); n && *n != c; n = nextColour(*n, mode)) out.push_back(*n);
    return out;
}

}  // namespace match
