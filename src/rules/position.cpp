/*
 * Sets up a new match and answers who plays, who has finished, who follows whom and how the
 * colours rank. Lookups read only the counted front of the fixed arrays, because unused slots hold
 * the default value, which is red. startMatch fixes the turn order that colourAfter and places
 * depend on.
 */
#include "rules/position.h"

#include <algorithm>

namespace rules {

bool Position::inPlay(Colour c) const {
    for (Colour o : colours())
        if (o == c) return true;
    return false;
}

bool Position::hasFinished(Colour c) const {
    for (Colour o : finishingOrder())
        if (o == c) return true;
    return false;
}

StartResult startMatch(std::span<const Colour> colours) {
    if (colours.size() < 2 || colours.size() > static_cast<size_t>(kColourCount))
        return {std::nullopt,
                "a match needs 2 to 4 colours, " + std::to_string(colours.size()) + " were given"};
    ColourSet given;
    for (Colour c : colours) {
        // Tested before the set is used, because a larger index would shift past its bits.
        if (indexOf(c) < 0 || indexOf(c) >= kColourCount)
            return {std::nullopt, "colour " + std::to_string(indexOf(c)) + " does not exist"};
        if (given.has(c)) return {std::nullopt, std::string(colourWord(c)) + " is given twice"};
        given.add(c);
    }
    Position pos;
    // Walking the board order discards the caller's: green, red becomes red, green.
    for (Colour c : kBoardOrder)
        if (given.has(c)) pos.order[pos.colourCount++] = c;
    pos.toRoll = pos.order[0];
    return {pos, ""};
}

Colour colourAfter(const Position& pos, Colour c) {
    // The last colour in play wraps round to the first.
    for (int i = 0; i < pos.colourCount; ++i)
        if (pos.order[static_cast<size_t>(i)] == c)
            return pos.order[static_cast<size_t>(i + 1 == pos.colourCount ? 0 : i + 1)];
    return c;
}

bool allHome(const Board& board, const Position& pos, Colour c) {
    const int length = board.length(c);
    for (int n = 0; n < kPiecesPerColour; ++n)
        if (pos.stepsOf(pieceOf(c, n)) != length) return false;
    return true;
}

std::array<Colour, kColourCount> places(const Board& board, const Position& pos) {
    std::array<Colour, kColourCount> out{};
    int n = 0;
    for (Colour c : pos.finishingOrder()) out[static_cast<size_t>(n++)] = c;
    const int firstUnfinished = n;
    for (Colour c : pos.colours())
        if (!pos.hasFinished(c)) out[static_cast<size_t>(n++)] = c;
    auto home = [&](Colour c) {
        int count = 0;
        for (int p = 0; p < kPiecesPerColour; ++p)
            count += pos.stepsOf(pieceOf(c, p)) == board.length(c);
        return count;
    };
    // Only the unfinished part is sorted, and stability keeps ties in turn order. With red
    // finished and blue, green and yellow having 1, 3 and 1 pieces home, the result is red, green,
    // blue, yellow. Slots beyond the colours in play stay red and carry no place.
    std::stable_sort(out.begin() + firstUnfinished, out.begin() + n,
                     [&](Colour a, Colour b) { return home(a) > home(b); });
    return out;
}

}  // namespace rules
