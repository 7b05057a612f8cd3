// The board: each colour's path as board cells (the square a piece stands on after each
// step), and which cells are safe. Paths cross on the shared track, so one cell may lie
// on several paths; a capture is decided by cell, never by step count.
//
// A step count s of a piece on a path of L squares: 0 in the yard, 1..L on path square
// s - 1, L in the house (the path's last square).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/colours.h"

namespace rules {

// Step counts are kept in a byte: no path is longer.
inline constexpr int kMaxPathLength = 255;

struct BoardResult;

class Board {
  public:
    // Builds a board from each colour's path, as cell numbers by path square (square 0 is
    // where a piece leaving the yard stands, the last square the house), and the cells
    // that are safe (`safe[cell]` nonzero; cells past its end are not safe). A path may
    // be empty (that colour can never leave its yard). Fails, with the colour and square
    // in the reason, when a path is longer than kMaxPathLength or a cell number is
    // negative or above 65535.
    static BoardResult make(const std::array<std::vector<int>, kColourCount>& paths,
                            const std::vector<uint8_t>& safe);

    // L: the number of squares on the colour's path; a piece with L steps is home.
    int length(Colour c) const { return static_cast<int>(paths_[indexOf(c)].size()); }
    // The cell a piece of `c` stands on with `steps` (1..length(c)) steps.
    int cellAt(Colour c, int steps) const { return paths_[indexOf(c)][steps - 1]; }
    // Whether no capture happens on `cell` (false for a cell of no path).
    bool safe(int cell) const {
        return cell >= 0 && cell < static_cast<int>(safe_.size()) && safe_[cell] != 0;
    }
    // The step count at which a piece of `c` stands on `cell`; 0 when its path does not
    // pass there (or `cell` is out of range).
    int stepsOn(Colour c, int cell) const {
        const auto& at = stepOn_[indexOf(c)];
        return cell >= 0 && cell < static_cast<int>(at.size()) ? at[cell] : 0;
    }
    // Whether no path passes a cell twice (true of every real board).
    bool singleVisits() const { return singleVisits_; }
    // Cells are numbered 0 .. cellCount() - 1.
    int cellCount() const { return static_cast<int>(safe_.size()); }
    bool operator==(const Board&) const = default;

  private:
    Board() = default;
    std::array<std::vector<uint16_t>, kColourCount> paths_;
    std::vector<uint8_t> safe_;                              // by cell
    std::array<std::vector<uint8_t>, kColourCount> stepOn_;  // by cell
    bool singleVisits_ = true;
};

// The result of building a board: the board, or why it could not be built.
struct BoardResult {
    std::optional<Board> board;  // engaged on success
    std::string error;           // empty on success
};

// The board of the match scene: a track of 52 cells (0..51) round the board, red,
// blue, green and yellow starting on cells 0, 13, 26 and 39; each colour goes 51 cells
// along the track from its start, then up its home column of five cells (52 + 6c ..
// 56 + 6c for colour index c) into its house (57 + 6c): 57 squares. Safe: each start
// and the cell eight ahead of it. Made once; the reference lives as long as the program.
const Board& standardBoard();

}  // namespace rules
