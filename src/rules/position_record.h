// A position as text: the board part of the saved-match record, "field=value" pairs
// joined by ";", in this order:
//
//   mode=4;turn=RED;steps=1,0,0,0/0,0,0,0/14,0,0,0/0,0,0,0;home=0,0,0,0;
//   announced=0,0,0,0;paths=57,57,57,57;lastMoved=BLUE PLAYER 1
//
// mode: how many colours play; turn: the token of the colour to roll, "none" once
// decided; steps: each colour's four step counts, colours red, green, blue, yellow,
// separated by "/"; home: pieces in the house by colour; announced: 1 for a colour that
// has finished; paths: each path's length, which must be the board's; lastMoved: the
// piece name of the last piece that left its yard or advanced, or "none". Two fields
// follow only where needed: colours=blue,green (the colours in play, when they are not
// those of the mode) and finished=green,red (the finishing order, when more than one
// colour has finished; otherwise the finished colours are taken in turn order).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "rules/board.h"
#include "rules/position.h"

namespace rules {

// The text of `pos` on `board`. Never fails.
std::string encodePosition(const Board& board, const Position& pos);

// The board part's fields of `pos` by name, for a record that interleaves them with
// fields of its own (the saved match): "mode", "turn", "steps", "home", "announced",
// "paths", "lastMoved", and "colours" and "finished" only where encodePosition writes
// them.
std::map<std::string, std::string> positionFields(const Board& board, const Position& pos);

// The result of reading a position: the position, or why the text was refused.
struct PositionRead {
    std::optional<Position> position;  // engaged on success
    std::string error;                 // names the field and the fault; empty on success
};

// Reads a text made by encodePosition. Refuses, naming the field and the fault, any
// text that is damaged (a field missing, repeated, unknown or not a number), out of
// range (steps past the house, a mode other than 2, 3 or 4, a path of another length
// than `board`'s) or impossible: pieces of a colour not in play, home counts that
// disagree with the pieces in the house, a colour announced or listed as finished that
// is not all home or listed twice, opponents sharing a square that is not safe, a turn
// with a finished colour, a turn that disagrees with the decision, a last moved piece of
// a colour not in play. Nothing is returned on refusal; the text is never changed.
PositionRead decodePosition(const Board& board, const std::string& text);

// The same from fields already split (a record with fields of its own takes out the
// board part's and passes them here). Fields other than the board part's are refused.
PositionRead decodePositionFields(const Board& board,
                                  const std::map<std::string, std::string>& fields);

}  // namespace rules
