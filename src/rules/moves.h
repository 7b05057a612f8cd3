// The move rules, each in one place: which pieces may move with a roll, what a move does
// to its piece, what it captures, who rolls next and when the match is decided.
// doMove applies all of them to a position; the match, the computer levels and a room
// server use doMove or the rules it is made of, never rules of their own.
//
// All functions are pure (no state, no allocation) and may be called from any thread.
#pragma once

#include <optional>
#include <span>

#include "rules/board.h"
#include "rules/colours.h"
#include "rules/position.h"

namespace rules {

inline constexpr int kDieFaces = 6;
// The roll that lets a piece leave its yard and gives another roll.
inline constexpr int kSix = 6;

enum class MoveKind : uint8_t {
    Advance,     // a piece on its path moves `roll` squares, still short of its house
    LeaveYard,   // a piece in its yard, on a six: onto its path's first square
    EnterHouse,  // the roll is exactly the squares ahead: the piece reaches its house
    Stay,        // a piece in its yard without a six: nothing happens, choose again
    Refused,     // the roll is more than the squares ahead (a piece in its house has
                 // none), or the piece is not of the colour to roll: nothing moves, and
                 // the turn follows the refusal rule (refusalHandsTurnTo)
    Pass,        // the colour to roll has no piece that may move: the turn passes on
    Invalid,     // no move at all: a decided match, a roll outside 1..6, or a pass
                 // while a piece may move; nothing changes
};

// What a move of a piece with `steps` on a path of `length` squares does with `roll`
// when its colour is to roll: Advance, LeaveYard, EnterHouse (to the house), Stay or
// Refused, and the steps after it (unchanged for Stay and Refused).
//
// A piece leaves its yard only when the roll (a six) is less than the squares ahead;
// on a path of exactly six squares the six takes it straight into the house.
struct MovePlan {
    MoveKind kind;
    int to;
};
inline MovePlan planMove(int steps, int roll, int length) {
    const int ahead = length - steps;
    if (roll < ahead) {
        if (steps >= 1) return {MoveKind::Advance, steps + roll};
        if (roll == kSix) return {MoveKind::LeaveYard, 1};
        return {MoveKind::Stay, steps};
    }
    if (roll == ahead) return {MoveKind::EnterHouse, length};
    return {MoveKind::Refused, steps};
}

// Whether a piece with `steps` is offered for `roll` on a path of `length`: on its path
// with at least `roll` squares ahead, or in its yard on a six.
inline bool mayMove(int steps, int roll, int length) {
    return (steps >= 1 && steps + roll <= length) || (steps == 0 && roll == kSix);
}

// The pieces of the colour to roll that mayMove; empty for a decided match or a roll
// outside 1..6.
inline PieceSet legalPieces(const Board& board, const Position& pos, int roll) {
    PieceSet out;
    if (!pos.toRoll || roll < 1 || roll > kDieFaces) return out;
    const Colour c = *pos.toRoll;
    const int length = board.length(c);
    for (int n = 0; n < kPiecesPerColour; ++n)
        if (mayMove(pos.stepsOf(pieceOf(c, n)), roll, length)) out.add(pieceOf(c, n));
    return out;
}

// The capture rule. The pieces sent home by a mover of colour `mover` that has just
// stopped on a square: every piece of another colour in play for which
// `standsThere(piece)` holds, none when `safeOrNoSquare` (a safe square, or the mover
// stands on no square) or when `mover` is not in play. Pieces of the mover's own colour
// share a square freely. `standsThere` says whether a piece stands on the mover's
// square (by cell for doMove, by the squares' names for the match's sensors).
template <class StandsThere>
PieceSet capturesBy(const Position& pos, Colour mover, bool safeOrNoSquare,
                    StandsThere&& standsThere) {
    PieceSet out;
    if (safeOrNoSquare || !pos.inPlay(mover)) return out;
    for (Colour c : pos.colours()) {
        if (c == mover) continue;
        for (int n = 0; n < kPiecesPerColour; ++n)
            if (standsThere(pieceOf(c, n))) out.add(pieceOf(c, n));
    }
    return out;
}

// Whether the mover rolls again after a move of `kind` with `roll`: after a six, after
// reaching the house (whatever the roll) and after a capture.
bool rollsAgain(MoveKind kind, int roll, bool captured);

// The refusal rule: the colour a refused move of `piece` hands the turn to, before
// finished colours are passed over: the colour after the piece's own when its other
// three pieces are all in their yard and the roll is not a six; nullopt (the turn stays
// where it is) otherwise, or when the piece's colour is not in play.
std::optional<Colour> refusalHandsTurnTo(const Position& pos, Piece piece, int roll);

// The decision rule and the passing over of finished colours, applied after every move,
// refusal and pass. With two colours in play the match is decided as soon as one has
// finished; with three or four, when all but one have; a match of three or four in which
// every colour has finished is not decided (and the turn stays). Otherwise a colour
// that has finished is passed over: while `turn` names one, it goes to the next colour
// in `order` (those passed over are listed, in that order). `order` is the turn order
// of the colours in play, `finished` the colours with every piece home.
struct TurnResolution {
    bool decided = false;
    std::optional<Colour> toRoll;  // nullopt when decided; else `turn` after passing over
    std::array<Colour, kColourCount> passedOver{};
    uint8_t passedOverCount = 0;
};
TurnResolution resolveTurn(std::span<const Colour> order, ColourSet finished,
                           std::optional<Colour> turn);

// What a move did, as data. Valid as long as the caller keeps it (plain values).
struct Outcome {
    MoveKind kind = MoveKind::Invalid;
    std::optional<Piece> piece;            // the piece chosen; nullopt for a pass
    int from = 0, to = 0;                  // its steps before and after
    PieceSet captured;                     // pieces sent home to their yards
    bool reachedHouse = false;             // the piece entered its house
    bool rollAgain = false;                // the move gave its colour another roll
    std::optional<Colour> finishedColour;  // the colour this move brought all home
    bool decided = false;                  // the match is decided after this move
    std::optional<Colour> nextToRoll;      // who rolls next (nullopt once decided)
};

// Plays one roll: `piece` (of the colour to roll) moves by `roll`, or, with nullopt,
// the colour to roll passes because none of its pieces may move. Applies every rule
// above to `pos` in place: the piece's steps, the pieces it captures (by cell, on a
// square that is not safe; a piece entering its house captures nothing), `lastMoved`,
// the finishing order, the decision and who rolls next: the mover again after a six,
// its house or a capture, else the next colour, finished colours passed over.
//
// Never throws. A Stay, a Refused or an Invalid call changes nothing but, for Refused,
// who rolls next; for Invalid, nothing at all (check `kind`). `pos` must be a position
// of `board` (steps within the paths), as startMatch, doMove and decodePosition make.
Outcome doMove(const Board& board, Position& pos, int roll, std::optional<Piece> piece);

}  // namespace rules
