// The rules of the game, apart from any engine: colours and pieces (colours.h), the
// board (board.h), the position (position.h), the move rules and doMove (moves.h) and a
// position as text (position_record.h). Nothing here keeps state: a match is a Position
// value that its owner passes in and gets back, so any number of matches (rooms) live
// side by side, on any threads.
//
// A match, as a room server plays it:
//
//   const rules::Board& board = rules::standardBoard();
//   rules::Position pos = *rules::startMatch(colours).position;
//   while (!pos.decided()) {
//       const int roll = ...;                                   // 1..6
//       const rules::PieceSet legal = rules::legalPieces(board, pos, roll);
//       std::optional<rules::Piece> piece;                      // nullopt: pass
//       if (!legal.empty()) piece = ...;                         // a player's or a level's
//       const rules::Outcome out = rules::doMove(board, pos, roll, piece);
//       // out.kind, out.captured, out.reachedHouse, out.rollAgain, out.nextToRoll ...
//   }
//   // pos.finishingOrder(), rules::places(board, pos)
#pragma once

#include "rules/board.h"
#include "rules/colours.h"
#include "rules/moves.h"
#include "rules/position.h"
#include "rules/position_record.h"
