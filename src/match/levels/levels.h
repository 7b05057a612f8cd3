// The computer's choices above the easy level, each a pure function of the board: a
// snapshot in (the mover and its roll included), the number of the piece to move out
// (0 .. 3), or -1 when no piece of the mover may move.
//
// - chooseNormal: the rule a good casual player follows: capture, reach the house,
//   leave the yard on a six, take a piece out of danger, prefer safe cells, and else
//   advance the piece that gains most.
// - chooseHard: looks ahead over the die (expectimax: the mover maximises, opponents
//   minimise, every roll weighs 1/6) three moves deep with one opponent, two with more,
//   and scores the boards it reaches
//   by progress, danger and safety.
#pragma once

#include "match/levels/board_model.h"

namespace levels {

int chooseNormal(const BoardGeometry& g, const BoardSnapshot& s);
int chooseHard(const BoardGeometry& g, const BoardSnapshot& s);

// The score of a board for colour `me` that chooseHard maximises: its own pieces'
// worth minus the best opponent's.
double evaluateBoard(const BoardGeometry& g, const BoardSnapshot& s, int me);

}  // namespace levels
