/*
 * Translates between colours, their words and piece names, and answers who plays in a mode and in
 * what order. The searches from text back to a colour compare against the same words that name it,
 * so both directions agree. Turn order is one cached list per mode; inPlay, nextColour and
 * opponentsOf all work from it, so a mode outside 2 to 4 gives them an empty list to search.
 */
#include "match/colours.h"

#include <algorithm>

#include "shared/seats.h"

namespace match {

namespace {

// Entries in these three tables follow the enum's values, Red 0 to Yellow 3; reordering one table
// alone would give a colour another's word.
const std::array<std::string, 4> kTokens{"RED", "GREEN", "BLUE", "YELLOW"};
const std::array<std::string, 4> kLower{"red", "green", "blue", "yellow"};
const std::array<std::string, 4> kCapital{"Red", "Green", "Blue", "Yellow"};

}  // namespace

const std::string& colourToken(Colour c) {
    return kTokens[indexOf(c)];
}
const std::string& lowerWord(Colour c) {
    return kLower[indexOf(c)];
}
const std::string& capitalWord(Colour c) {
    return kCapital[indexOf(c)];
}

std::optional<Colour> colourOfToken(const std::string& token) {
    for (Colour c : kColours)
        if (colourToken(c) == token) return c;
    return std::nullopt;
}

std::string pieceName(Colour c, int piece) {
    return colourToken(c) + " PLAYER " + std::to_string(piece + 1);
}

std::optional<Colour> colourOfPieceName(const std::string& name) {
    for (Colour c : kColours)
        if (name.find(colourToken(c) + " PLAYER") != std::string::npos) return c;
    return std::nullopt;
}

std::optional<std::pair<Colour, int>> pieceOfName(const std::string& name) {
    const auto c = colourOfPieceName(name);
    if (!c) return std::nullopt;
    // The contained token only picks the colour; comparing whole names then turns away "RED PLAYER
    // 5" or a name with extra text around it.
    for (int p = 0; p < kPiecesPerColour; ++p)
        if (pieceName(*c, p) == name) return std::pair{*c, p};
    return std::nullopt;
}

const std::vector<Colour>& turnOrder(int mode) {
    // Built on the first call and kept, so the returned reference stays valid; slots 0 and 1 are
    // left empty to let the mode itself be the index.
    static const auto orders = [] {
        std::array<std::vector<Colour>, 5> out;
        for (int m = 2; m <= 4; ++m)
            for (int c : shared::coloursOfMode(m))
                out[static_cast<size_t>(m)].push_back(static_cast<Colour>(c));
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
    // Wraps past the end and stops on coming back to c, so c is not listed: in an order A, B, C,
    // starting from B gives C, A.
    for (auto n = nextColour(c, mode); n && *n != c; n = nextColour(*n, mode)) out.push_back(*n);
    return out;
}

}  // namespace match
