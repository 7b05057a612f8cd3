// The old board model's definitions, as they were (see board_model.h).
#include "baseline/board_model.h"

#include <algorithm>

namespace baseline {

// Applies the move rules to plain step counts, where 0 is the yard and n is the nth cell of a
// colour's path. finish() has to run first: it grows safe to cover the highest cell number in the
// paths, and applyMove indexes safe without a check. canMove decides whether applyMove may be
// called for a piece, and nextInOrder reads the turn order that setOrder stored.
void BoardGeometry::finish() {
    int cellCount = static_cast<int>(safe.size());
    for (const auto& path : cells)
        for (int cell : path) cellCount = std::max(cellCount, cell + 1);
    safe.resize(static_cast<std::size_t>(cellCount), 0);
    for (int c = 0; c < kColourCount; ++c) {
        auto& at = stepAt[static_cast<std::size_t>(c)];
        at.assign(static_cast<std::size_t>(cellCount), 0);
        const auto& path = cells[static_cast<std::size_t>(c)];
        for (size_t i = 0; i < path.size(); ++i)
            at[static_cast<std::size_t>(path[i])] = static_cast<int>(i) + 1;
    }
}

bool canMove(const BoardGeometry& g, const BoardSnapshot& s, int piece) {
    const int steps = s.steps[static_cast<std::size_t>(s.mover)][static_cast<std::size_t>(piece)];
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
    // A piece in the yard lands on step 1 whatever the roll, while one on step 10 with a roll of 4
    // goes to 14. The cell lookup must follow this.
    steps = steps == 0 ? 1 : steps + s.roll;
    const int cell = g.cellOf(s.mover, steps);
    out.reachedHouse = steps == g.length(s.mover);
    if (!g.safe[static_cast<std::size_t>(cell)]) {
        for (int c : s.inPlay()) {
            if (c == s.mover) continue;
            for (int& other : s.steps[static_cast<std::size_t>(c)]) {
                // Step 0 has no cell, so this test comes first; cellOf would index element -1.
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
    // The last colour wraps to the first: with order 0, 2 the colour after 2 is 0.
    for (int i = 0; i < s.players; ++i)
        if (s.order[static_cast<std::size_t>(i)] == c)
            return s.order[static_cast<std::size_t>((i + 1) % s.players)];
    return s.order[0];
}

void BoardSnapshot::setOrder(std::initializer_list<int> colours) {
    players = 0;
    for (int c : colours)
        if (players < kColourCount) order[static_cast<std::size_t>(players++)] = c;
}

}  // namespace baseline
