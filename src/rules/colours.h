// The rules' vocabulary: the four colours, the sixteen pieces and their names. Plain
// values, no state; every function here is constexpr or reads constant tables only, so
// any number of matches (or rooms) on any threads may use them at once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rules {

// Numbered as the match numbers them (field tables, saved records): red, green, blue,
// yellow.
enum class Colour : uint8_t { Red = 0, Green = 1, Blue = 2, Yellow = 3 };

inline constexpr int kColourCount = 4;
inline constexpr int kPiecesPerColour = 4;
inline constexpr int kPieceCount = kColourCount * kPiecesPerColour;
inline constexpr std::array<Colour, kColourCount> kColours{Colour::Red, Colour::Green, Colour::Blue,
                                                           Colour::Yellow};
// Round the board, clockwise from red: the turn order of any set of colours in play.
inline constexpr std::array<Colour, kColourCount> kBoardOrder{Colour::Red, Colour::Blue,
                                                              Colour::Green, Colour::Yellow};

// A piece: its colour's index times four plus its number (0..3; 1..4 in names).
enum class Piece : uint8_t {
    Red1,
    Red2,
    Red3,
    Red4,
    Green1,
    Green2,
    Green3,
    Green4,
    Blue1,
    Blue2,
    Blue3,
    Blue4,
    Yellow1,
    Yellow2,
    Yellow3,
    Yellow4,
};

constexpr int indexOf(Colour c) {
    return static_cast<int>(c);
}
constexpr int indexOf(Piece p) {
    return static_cast<int>(p);
}
constexpr Colour colourOf(Piece p) {
    return static_cast<Colour>(indexOf(p) / kPiecesPerColour);
}
// 0..3.
constexpr int numberOf(Piece p) {
    return indexOf(p) % kPiecesPerColour;
}
// `number` 0..3; outside that range the result is not a piece (the caller checks).
constexpr Piece pieceOf(Colour c, int number) {
    return static_cast<Piece>(indexOf(c) * kPiecesPerColour + number);
}

// The colours of the three match modes, in turn order: 2 red and green; 3 red, blue and
// yellow; 4 red, blue, green and yellow. Empty for any other number.
std::span<const Colour> coloursOfMode(int mode);

// "RED", "GREEN", "BLUE", "YELLOW": the tokens of whose turn it is.
std::string_view colourToken(Colour c);
// "red", "green", "blue", "yellow": the words of records and messages.
std::string_view colourWord(Colour c);
// The colour a token names exactly; nullopt for anything else ("none" included).
std::optional<Colour> colourOfToken(std::string_view token);
std::optional<Colour> colourOfWord(std::string_view word);
// "RED PLAYER 1" ... "YELLOW PLAYER 4".
std::string pieceName(Piece p);
// The piece an exact piece name names; nullopt for anything else.
std::optional<Piece> pieceOfName(std::string_view name);

}  // namespace rules
