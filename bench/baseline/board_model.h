// The board as the computer levels see it: plain numbers, no scene. A snapshot holds
// every piece's step count, the colours in play and who rolled what; the geometry says
// which board cell each step of each colour's path stands on and which cells are safe.
// The move rules here follow the match's: a piece leaves the yard on a six, moves only
// with an exact or shorter roll to the house, and sends home every opponent piece on a
// cell that is not safe; a six, reaching the house or a capture gives another roll.
#pragma once
// The computer levels' board model as it was before the rules core took its place:
// the baseline of rules_match_bench.cpp, kept as it was (its definitions in board_model.cpp,
// compiled on their own as before).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace baseline {

inline constexpr int kColourCount = 4;  // red, green, blue, yellow, as the match numbers them
inline constexpr int kPieceCount = 4;

struct BoardGeometry {
    // cells[c][i]: the board cell of path element i of colour c. Paths that cross the same
    // square share its cell number. Cell numbers are 0 .. cellCount - 1.
    std::array<std::vector<int>, kColourCount> cells;
    std::vector<uint8_t> safe;  // by cell: 1 where no piece is ever captured
    // stepAt[c][cell]: the step count (1-based) at which colour c stands on `cell`; 0 when
    // its path does not pass there. Filled by finish().
    std::array<std::vector<int>, kColourCount> stepAt;

    int length(int c) const { return static_cast<int>(cells[static_cast<std::size_t>(c)].size()); }
    int cellOf(int c, int steps) const {
        return cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(steps - 1)];
    }
    // Fills stepAt from cells and safe; call once after filling them.
    void finish();
};

struct BoardSnapshot {
    std::array<std::array<int, kPieceCount>, kColourCount> steps{};
    std::array<int, kColourCount> order{};  // colours in play, in turn order: the first
    int players = 0;                        // `players` entries
    // Copied at every node of a look-ahead, so it holds no heap memory.
    std::span<const int> inPlay() const {
        return {order.data(), static_cast<std::size_t>(players)};
    }
    void setOrder(std::initializer_list<int> colours);
    int mover = 0;  // the colour that rolled
    int roll = 1;   // 1 .. 6
};

// Whether `piece` of the mover may move with the roll.
bool canMove(const BoardGeometry& g, const BoardSnapshot& s, int piece);
bool anyMove(const BoardGeometry& g, const BoardSnapshot& s);

struct MoveOutcome {
    bool captured = false;
    bool reachedHouse = false;
    bool again = false;  // the mover rolls again
};
// Moves `piece` of s.mover by s.roll in place (it must be allowed) and sends captured
// pieces home.
MoveOutcome applyMove(const BoardGeometry& g, BoardSnapshot& s, int piece);

// The colour after `c` in the snapshot's turn order.
int nextInOrder(const BoardSnapshot& s, int c);

}  // namespace baseline
