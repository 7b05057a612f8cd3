// The vocabulary every part of the match shares: the rules' colours and pieces, the
// colour tokens ("RED" ...) and piece names ("RED PLAYER 1" ...) of the fields, the turn
// order of each match mode and the opponents a move is tested against. Modes are 2, 3
// or 4 (the menu's choice); any other value has no colours in play.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/colours.h"

namespace match {

// The rules' colours, numbered red, green, blue, yellow.
using Colour = rules::Colour;
using rules::colourToken;  // "RED", "GREEN", "BLUE", "YELLOW"
using rules::indexOf;
using rules::kColours;
using rules::kPiecesPerColour;

// The token of a decided match: no colour may act.
inline const std::string kNoColour = "none";

// The colour a token names; nullopt for "none" and anything else.
std::optional<Colour> colourOfToken(const std::string& token);
// "red" (field names), "Red" (class names and announcements).
const std::string& lowerWord(Colour c);
const std::string& capitalWord(Colour c);

// "RED PLAYER 1" for (Red, 0); pieces are numbered 0..3 here, 1..4 in names.
std::string pieceName(Colour c, int piece);
// The colour a piece name belongs to, found by the "<TOKEN> PLAYER" it contains.
std::optional<Colour> colourOfPieceName(const std::string& name);
// The piece an exact piece name names.
std::optional<std::pair<Colour, int>> pieceOfName(const std::string& name);

// Colours in play in turn order, red first; empty for a mode other than 2, 3 or 4.
const std::vector<Colour>& turnOrder(int mode);
bool inPlay(Colour c, int mode);
// The colour that plays after `c`; nullopt when `c` takes no part in the mode.
std::optional<Colour> nextColour(Colour c, int mode);
// The other colours in play, in turn order starting after `c` (empty when `c` is not in
// play).
std::vector<Colour> opponentsOf(Colour c, int mode);

}  // namespace match
