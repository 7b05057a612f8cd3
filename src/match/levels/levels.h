// The computer's choices, each a pure function of the rules' board and position: the
// position's colour to roll has rolled `roll`; the result is the piece to move, or
// nullopt for none. No engine, no state: a room server plays all three levels with the
// rules and this subsystem alone, from any thread.
//
// - chooseEasy: on a six a piece drawn at random (whether or not it may move: doMove
//   then refuses it, and the colour rolls again), else the first of `offered` (the
//   pieces that may move, in number order; the match passes the pieces its buttons
//   offer, a server legalPieces).
// - chooseNormal: the rule a good casual player follows: capture, reach the house,
//   leave the yard on a six, take a piece out of danger, prefer safe cells, and else
//   advance the piece that gains most.
// - chooseHard: looks ahead over the die (expectimax: the mover maximises, opponents
//   minimise, every roll weighs 1/6) three moves deep with one opponent, two with more,
//   and scores the boards it reaches by progress, danger and safety.
#pragma once

#include <functional>
#include <optional>

#include "rules/rules.h"

namespace levels {

// `draw(lo, hi)` returns a whole number uniformly from lo to hi - 1; it is called once,
// on a six only. The result is a piece of `mover`.
std::optional<rules::Piece> chooseEasy(rules::Colour mover, int roll, rules::PieceSet offered,
                                       const std::function<int(int lo, int hi)>& draw);
std::optional<rules::Piece> chooseNormal(const rules::Board& board, const rules::Position& pos,
                                         int roll);
std::optional<rules::Piece> chooseHard(const rules::Board& board, const rules::Position& pos,
                                       int roll);

// The score of a position for colour `me` that chooseHard maximises: its own pieces'
// worth minus the best opponent's.
double evaluateBoard(const rules::Board& board, const rules::Position& pos, rules::Colour me);

// How many opponent pieces could land on `cell` with one roll (a piece in the yard
// counts for its colour's start cell). Safe cells are never threatened.
int threatsOn(const rules::Board& board, const rules::Position& pos, rules::Colour owner, int cell);

}  // namespace levels
