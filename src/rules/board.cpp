/*
 * Builds boards from per-colour cell paths and holds the standard one. Board::make checks and
 * copies the paths first, which also settles how many cells there are, then fills the per-cell
 * tables: safe flags, and each colour's reverse map from cell to step count. Any bad path returns
 * a reason and no board.
 */
#include "rules/board.h"

#include <algorithm>

namespace rules {

namespace {

// The largest value a uint16_t holds, the type in which paths_ stores cells.
constexpr int kMaxCell = 65535;

}  // namespace

BoardResult Board::make(const std::array<std::vector<int>, kColourCount>& paths,
                        const std::vector<uint8_t>& safe) {
    Board b;
    int cellCount = static_cast<int>(safe.size());
    for (Colour c : kColours) {
        const auto& path = paths[static_cast<size_t>(indexOf(c))];
        if (path.size() > static_cast<size_t>(kMaxPathLength))
            return {std::nullopt,
                    std::string(colourWord(c)) + " path: " + std::to_string(path.size()) +
                        " squares, at most " + std::to_string(kMaxPathLength) + " are allowed"};
        for (size_t i = 0; i < path.size(); ++i) {
            if (path[i] < 0 || path[i] > kMaxCell)
                return {std::nullopt, std::string(colourWord(c)) + " path square " +
                                          std::to_string(i) + ": cell " + std::to_string(path[i]) +
                                          " is outside 0 to " + std::to_string(kMaxCell)};
            // Cells are counted to the highest one named by either input: 10 safe flags and a path
            // through cell 75 give 76.
            cellCount = std::max(cellCount, path[i] + 1);
            b.paths_[static_cast<size_t>(indexOf(c))].push_back(static_cast<uint16_t>(path[i]));
        }
    }
    b.safe_.assign(static_cast<size_t>(cellCount), 0);
    // Flags are stored as 0 or 1, so boards given different nonzero values still compare equal.
    for (size_t cell = 0; cell < safe.size(); ++cell) b.safe_[cell] = safe[cell] != 0;
    for (Colour c : kColours) {
        auto& at = b.stepOn_[static_cast<size_t>(indexOf(c))];
        at.assign(static_cast<size_t>(cellCount), 0);
        const auto& path = b.paths_[static_cast<size_t>(indexOf(c))];
        // A path through one cell twice stands on it at its last visit.
        for (size_t i = 0; i < path.size(); ++i) {
            if (at[path[i]] != 0) b.singleVisits_ = false;
            // Storing i + 1 leaves 0 to mean "not on this path". The length limit of 255 keeps the
            // largest count within a byte.
            at[path[i]] = static_cast<uint8_t>(i + 1);
        }
    }
    return {std::move(b), ""};
}

const Board& standardBoard() {
    static const Board board = [] {
        constexpr int kTrack = 52, kAlongTrack = 51, kHomeCells = 6, kSafeAhead = 8;
        constexpr std::array<int, kColourCount> kStart{0, 26, 13, 39};  // by colour index
        std::array<std::vector<int>, kColourCount> paths;
        std::vector<uint8_t> safe(kTrack + kColourCount * kHomeCells, 0);
        for (Colour c : kColours) {
            const int i = indexOf(c);
            const int start = kStart[static_cast<size_t>(i)];
            safe[static_cast<size_t>(start)] = 1;
            safe[static_cast<size_t>((start + kSafeAhead) % kTrack)] = 1;
            auto& path = paths[static_cast<size_t>(i)];
            // Yellow (index 3) starts on 39, wraps past 51 to 0 and ends the track on 37, then
            // takes home cells 70 to 75.
            for (int d = 0; d < kAlongTrack; ++d) path.push_back((start + d) % kTrack);
            for (int h = 0; h < kHomeCells; ++h) path.push_back(kTrack + i * kHomeCells + h);
        }
        // The result is unwrapped unchecked: 57 squares and cells up to 75 are within make's
        // limits.
        return *Board::make(paths, safe).board;
    }();
    return board;
}

}  // namespace rules
