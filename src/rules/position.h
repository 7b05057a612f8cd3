// The position: everything the rules need to know about a match between two rolls.
// Plain values (about thirty bytes, no heap memory), freely copied: a look-ahead copies
// one per node, a room keeps one per match.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "rules/board.h"
#include "rules/colours.h"

namespace rules {

// A set of pieces, one bit each (bit indexOf(piece)).
struct PieceSet {
    uint16_t bits = 0;

    bool has(Piece p) const { return (bits >> indexOf(p)) & 1u; }
    void add(Piece p) { bits = static_cast<uint16_t>(bits | (1u << indexOf(p))); }
    bool empty() const { return bits == 0; }
    int size() const { return __builtin_popcount(bits); }
    bool operator==(const PieceSet&) const = default;
};

// A set of colours, one bit each (bit indexOf(colour)).
struct ColourSet {
    uint8_t bits = 0;

    bool has(Colour c) const { return (bits >> indexOf(c)) & 1u; }
    void add(Colour c) { bits = static_cast<uint8_t>(bits | (1u << indexOf(c))); }
    int size() const { return __builtin_popcount(bits); }
    bool operator==(const ColourSet&) const = default;
};

struct Position {
    std::array<uint8_t, kPieceCount> steps{};     // by piece: 0 yard .. L house
    std::array<Colour, kColourCount> order{};     // colours in play, in turn order
    uint8_t colourCount = 0;                      // how many of `order` are in play
    std::array<Colour, kColourCount> finished{};  // colours with every piece home, in
    uint8_t finishedCount = 0;                    // the order they finished
    std::optional<Colour> toRoll;    // who rolls next; nullopt once the match is decided
    std::optional<Piece> lastMoved;  // the last piece that left its yard or advanced
                                     // (not one entering the house); nullopt before any

    int stepsOf(Piece p) const { return steps[static_cast<size_t>(indexOf(p))]; }
    std::span<const Colour> colours() const { return {order.data(), colourCount}; }
    std::span<const Colour> finishingOrder() const { return {finished.data(), finishedCount}; }
    bool inPlay(Colour c) const;
    bool hasFinished(Colour c) const;
    bool decided() const { return !toRoll.has_value(); }
    bool operator==(const Position&) const = default;
};

// The result of starting a match: the position, or why it could not start.
struct StartResult {
    std::optional<Position> position;  // engaged on success
    std::string error;                 // empty on success
};

// A new match for 2 to 4 distinct colours: every piece in its yard, the colours in
// board order (kBoardOrder: red, blue, green, yellow, leaving out those not given), the
// first of them to roll (red whenever red plays). Fails, naming the fault, for fewer
// than two or more than four colours or a colour given twice.
StartResult startMatch(std::span<const Colour> colours);

// The colour after `c` in the position's turn order, finished or not; `c` itself when
// it is not in play.
Colour colourAfter(const Position& pos, Colour c);

// Whether every piece of `c` stands in its house on `board`.
bool allHome(const Board& board, const Position& pos, Colour c);

// The places at the end (or so far): the finished colours in the order they finished,
// then the others by pieces home (most first), ties in turn order.
std::array<Colour, kColourCount> places(const Board& board, const Position& pos);

}  // namespace rules
