/*
 * Applies the match's movement rules to plain step counts, so that a level can try moves without
 * touching the scene. A geometry is filled first and completed by finish(), whose reverse table
 * lets threatsOn turn a cell back into a step of each opponent's path. For a snapshot, canMove has
 * to approve a piece before applyMove changes the counts in place; neither passes the turn, which
 * is left to the caller and nextInOrder.
 */
#include "match/levels/board_model.h"

#include <algorithm>

namespace levels {

void BoardGeometry::finish() {
    int cellCount = static_cast<int>(safe.size());
    for (const auto& path : cells)
        for (int cell : path) cellCount = std::max(cellCount, cell + 1);
    // Cells that a path names beyond the end of safe are added as not safe, so applyMove can index
    // any path cell.
    safe.resize(static_cast<std::size_t>(cellCount), 0);
    for (int c = 0; c < kColourCount; ++c) {
        auto& at = stepAt[static_cast<std::size_t>(c)];
        at.assign(static_cast<std::size_t>(cellCount), 0);
        const auto& path = cells[static_cast<std::size_t>(c)];
        for (size_t i = 0; i < path.size(); ++i)
            at[static_cast<std::size_t>(path[i])] = static_cast<int>(i) + 1;
    }
}

BoardGeometry standardBoard() {
    constexpr int kTrack = 52, kAlongTrack = 51, kHomeCells = 6;
    // Indexed by colour number, so blue (2) starts at 13 and green (1) at 26.
    constexpr std::array<int, kColourCount> kStart{0, 26, 13, 39};
    BoardGeometry g;
    g.safe.assign(kTrack + kColourCount * kHomeCells, 0);
    for (int c = 0; c < kColourCount; ++c) {
        const int start = kStart[static_cast<std::size_t>(c)];
        g.safe[static_cast<std::size_t>(start)] = 1;
        g.safe[static_cast<std::size_t>((start + 8) % kTrack)] = 1;
        auto& path = g.cells[static_cast<std::size_t>(c)];
        // One track cell is left out per colour: red walks 0 to 50 and turns off before 51. With
        // the home cells a path has 57 steps.
        for (int d = 0; d < kAlongTrack; ++d) path.push_back((start + d) % kTrack);
        for (int h = 0; h < kHomeCells; ++h) path.push_back(kTrack + c * kHomeCells + h);
    }
    g.finish();
    return g;
}

bool canMove(const BoardGeometry& g, const BoardSnapshot& s, int piece) {
    const int steps = s.steps[static_cast<std::size_t>(s.mover)][static_cast<std::size_t>(piece)];
    // The length test keeps a colour without a path from entering at a step 1 that does not exist.
    if (steps == 0) return s.roll == 6 && g.length(s.mover) > 0;
    return steps + s.roll <= g.length(s.mover);
}

bool anyMove(const BoardGeometry& g, const BoardSnapshot& s) {
    for (int p = 0; p < kPieceCount; ++p)
        if (canMove(g, s, p)) return true;
    return false;
}

MoveOutcome applyMove(const BoardGeometry& g, BoardSnapshot& s, int piece) {
    MoveOutcome out;
    int& steps = s.steps[static_cast<std::size_t>(s.mover)][static_cast<std::size_t>(piece)];
    // Leaving the yard uses up the whole six: the piece lands on step 1, not 6.
    steps = steps == 0 ? 1 : steps + s.roll;
    const int cell = g.cellOf(s.mover, steps);
    out.reachedHouse = steps == g.length(s.mover);
    if (!g.safe[static_cast<std::size_t>(cell)]) {
        // Step counts differ between colours on a shared square, so cells are compared. Every
        // opponent piece there goes home, not just the first.
        for (int c : s.inPlay()) {
            if (c == s.mover) continue;
            for (int& other : s.steps[static_cast<std::size_t>(c)]) {
                if (other >= 1 && g.cellOf(c, other) == cell) {
                    other = 0;
                    out.captured = true;
                }
            }
        }
    }
    out.again = s.roll == 6 || out.reachedHouse || out.captured;
    return out;
}

int nextInOrder(const BoardSnapshot& s, int c) {
    for (int i = 0; i < s.players; ++i)
        if (s.order[static_cast<std::size_t>(i)] == c)
            return s.order[static_cast<std::size_t>((i + 1) % s.players)];
    // A colour that is not in the order hands over to the first one.
    return s.order[0];
}

void BoardSnapshot::setOrder(std::initializer_list<int> colours) {
    players = 0;
    for (int c : colours)
        if (players < kColourCount) order[static_cast<std::size_t>(players++)] = c;
}

int threatsOn(const BoardGeometry& g, const BoardSnapshot& s, int owner, int cell) {
    if (g.safe[static_cast<std::size_t>(cell)]) return 0;
    int threats = 0;
    for (int c : s.inPlay()) {
        if (c == owner) continue;
        const int target = g.stepAt[static_cast<std::size_t>(c)][static_cast<std::size_t>(cell)];
        if (target == 0) continue;
        for (int steps : s.steps[static_cast<std::size_t>(c)]) {
            if (steps == 0) {
                threats += target == 1;
            } else {
                // A piece at step 10 with the cell at its step 14 gives d = 4, a threat; a piece
                // on or past the cell gives 0 or less.
                const int d = target - steps;
                threats += d >= 1 && d <= 6;
            }
        }
    }
    return threats;
}

}  // namespace levels
