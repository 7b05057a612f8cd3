// The turn logic a room plays, as the room needs it: a match position, the pieces a roll
// lets move, one roll played, the computer's choice. Every rule comes from the rules of
// the game (src/rules/, shared with the match) and the computer levels; this file only
// translates a room's plain values to them and back.
//
// Pure functions; any number of rooms call them at once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/messages.h"

namespace server {

using protocol::Colour;

struct MatchPosition {
    std::array<std::array<int, protocol::kPieces>, protocol::kColourCount> steps{};  // by colour
    std::vector<Colour> order;     // colours in play, turn order
    std::vector<Colour> finished;  // in the order they finished
    std::optional<Colour> toRoll;  // nullopt once decided
    int lastMoved = -1;            // colour * 4 + piece of the last piece moved, -1 none
    bool operator==(const MatchPosition&) const = default;
};

struct PlayedRoll {
    std::vector<protocol::Capture> captured;
    int from = 0;
    int to = 0;
    bool house = false;  // the piece reached its house
    bool again = false;  // its colour rolls again
    bool decided = false;
};

// The position as the rules' text record, and back: decodeMatchPosition refuses (nullopt,
// with the reason in `error`) any text that is not a possible position of the board.
std::string encodeMatchPosition(const MatchPosition& pos);
std::optional<MatchPosition> decodeMatchPosition(const std::string& text, std::string& error);

// The steps of a piece in its house.
int pathLength(Colour c);
// A new match of 2-4 distinct colours, in turn order, the first to roll.
MatchPosition startPosition(const std::vector<Colour>& colours);
// The pieces of the colour to roll that may move with `roll` (1..6).
std::vector<int> legalPieces(const MatchPosition& pos, int roll);
// Plays `roll` for the colour to roll: `piece` (one of legalPieces) moves, or with
// nullopt the colour passes (no piece may move). Updates who rolls next, the finished
// colours and the decision.
PlayedRoll playRoll(MatchPosition& pos, int roll, std::optional<int> piece);
// The places at the end: the finishing order, then the rest.
std::vector<Colour> places(const MatchPosition& pos);
// The piece a computer seat of `level` moves with `roll` (one of legalPieces, which must
// not be empty); `randomWord` feeds the easy level's draw.
int computerChoice(protocol::Level level, const MatchPosition& pos, int roll,
                   std::uint32_t randomWord);

}  // namespace server
