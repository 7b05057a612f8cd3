/*
 * Converts colours and pieces to the words used in text and back, and lists the colours of each
 * match size. Writing and reading share the same tables, indexed by a colour's number, so whatever
 * is written reads back as the same value. Reading compares exactly, case included, and gives
 * nullopt for anything else.
 */
#include "rules/colours.h"

namespace rules {

namespace {

// Both tables follow the enum's numbering, not the turn order: blue is entry 2 here although it
// plays second.
constexpr std::array<std::string_view, kColourCount> kTokens{"RED", "GREEN", "BLUE", "YELLOW"};
constexpr std::array<std::string_view, kColourCount> kWords{"red", "green", "blue", "yellow"};
constexpr std::string_view kPlayer = " PLAYER ";

}  // namespace

std::span<const Colour> coloursOfMode(int mode) {
    // Static, because the returned span only points at the array.
    static constexpr std::array<Colour, 2> kTwo{Colour::Red, Colour::Green};
    static constexpr std::array<Colour, 3> kThree{Colour::Red, Colour::Blue, Colour::Yellow};
    switch (mode) {
        case 2:
            return kTwo;
        case 3:
            return kThree;
        case 4:
            return kBoardOrder;
        default:
            return {};
    }
}

std::string_view colourToken(Colour c) {
    return kTokens[static_cast<size_t>(indexOf(c))];
}

std::string_view colourWord(Colour c) {
    return kWords[static_cast<size_t>(indexOf(c))];
}

std::optional<Colour> colourOfToken(std::string_view token) {
    for (Colour c : kColours)
        if (colourToken(c) == token) return c;
    return std::nullopt;
}

std::optional<Colour> colourOfWord(std::string_view word) {
    for (Colour c : kColours)
        if (colourWord(c) == word) return c;
    return std::nullopt;
}

std::string pieceName(Piece p) {
    std::string name(colourToken(colourOf(p)));
    name += kPlayer;
    name += static_cast<char>('1' + numberOf(p));
    return name;
}

std::optional<Piece> pieceOfName(std::string_view name) {
    for (Colour c : kColours) {
        const std::string_view token = colourToken(c);
        // The length test comes first: for RED it demands 3 + 8 + 1 = 12 characters, so the substr
        // and back() stay inside the name.
        if (name.size() != token.size() + kPlayer.size() + 1 || !name.starts_with(token) ||
            name.substr(token.size(), kPlayer.size()) != kPlayer)
            continue;
        const char digit = name.back();
        if (digit >= '1' && digit <= '0' + kPiecesPerColour) return pieceOf(c, digit - '1');
    }
    return std::nullopt;
}

}  // namespace rules
