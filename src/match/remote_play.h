// What an online match hands the board and gets from it: where the player's taps go
// (the room server decides what they do), and the server's news as the board shows it.
// The board plays no rule of its own in such a match; it checks that a move the server
// names is one its own position and die allow, so that a board out of step is noticed
// and set again instead of drifting.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "match/colours.h"
#include "rules/position.h"

namespace match {

// Called on the engine's thread, from the tap's button callback.
struct RemotePlay {
    std::function<void()> rollTapped;              // the die, on this player's turn
    std::function<void(Colour, int)> pieceTapped;  // a highlighted piece of this player's
    std::function<void()> playAgainTapped;         // the match-over screen's "play again"
};

// A move as the server played it: the piece, its steps before and after, the pieces it
// sent home.
struct NetworkMove {
    Colour colour = Colour::Red;
    int piece = 0;
    int from = 0;
    int to = 0;
    rules::PieceSet captured;
};

// The room's position at one event: every piece's steps (by colour: red, green, blue,
// yellow), who is to act and how far the turn has come.
struct NetworkPosition {
    std::array<std::array<int, kPiecesPerColour>, 4> steps{};
    std::optional<Colour> turn;  // nullopt: the match is over
    int roll = 0;                // the die, when the turn waits for a move (else 0)
    rules::PieceSet movable;     // the pieces that roll lets move
    bool mayTap = false;         // this player may roll, or move one of `movable`
};

}  // namespace match
