/*
 * Plays one roll on a position and works out who rolls next. doMove screens the call, lets
 * planMove say what happens to the chosen piece, writes the steps, sends captured pieces home and
 * picks a provisional next colour. Once a colour has finished, resolveTurn has the last word: it
 * ends the match or moves the turn past finished colours. The steps must be written before the
 * all-home test, and the finishing order before resolveTurn, since each reads what the earlier
 * step stored.
 */
#include "rules/moves.h"

namespace rules {

namespace {

bool rollInRange(int roll) {
    return roll >= 1 && roll <= kDieFaces;
}

ColourSet finishedSet(const Position& pos) {
    ColourSet set;
    for (Colour c : pos.finishingOrder()) set.add(c);
    return set;
}

}  // namespace

bool rollsAgain(MoveKind kind, int roll, bool captured) {
    return roll == kSix || kind == MoveKind::EnterHouse || captured;
}

std::optional<Colour> refusalHandsTurnTo(const Position& pos, Piece piece, int roll) {
    const Colour c = colourOf(piece);
    if (roll == kSix || !pos.inPlay(c)) return std::nullopt;
    // Any non-zero count keeps the turn, so a piece already in its house counts as out of the
    // yard. If Red1 is refused on a 4 and Red2 to Red4 are at 0, the turn goes to the colour after
    // red.
    for (int n = 0; n < kPiecesPerColour; ++n)
        if (n != numberOf(piece) && pos.stepsOf(pieceOf(c, n)) != 0) return std::nullopt;
    return colourAfter(pos, c);
}

TurnResolution resolveTurn(std::span<const Colour> order, ColourSet finished,
                           std::optional<Colour> turn) {
    TurnResolution out;
    out.toRoll = turn;
    const int count = static_cast<int>(order.size());
    const int done = finished.size();
    if (count < 2) return out;
    // With two colours, one or both finished decides the match; with four, exactly three do (3 + 1
    // == 4).
    if (count == 2 ? done >= 1 : done + 1 == count) {
        out.decided = true;
        out.toRoll.reset();
        return out;
    }
    // With every colour finished, the loop below would find nowhere to stop.
    if (done >= count) return out;
    auto after = [&](Colour c) {
        for (int i = 0; i < count; ++i)
            if (order[static_cast<size_t>(i)] == c)
                return order[static_cast<size_t>(i + 1 == count ? 0 : i + 1)];
        return c;
    };
    // At least two colours are still unfinished here, so the loop ends. With red, blue, green,
    // yellow in order, red and blue finished and red to roll, it lists red and blue and stops at
    // green.
    while (out.toRoll && finished.has(*out.toRoll)) {
        out.passedOver[out.passedOverCount++] = *out.toRoll;
        out.toRoll = after(*out.toRoll);
    }
    return out;
}

Outcome doMove(const Board& board, Position& pos, int roll, std::optional<Piece> piece) {
    // Filled with the current state first, so an early return reports an unchanged turn and the
    // default kind, Invalid.
    Outcome out;
    out.piece = piece;
    out.nextToRoll = pos.toRoll;
    out.decided = pos.decided();
    if (!pos.toRoll || !rollInRange(roll)) return out;  // Invalid
    if (piece && (indexOf(*piece) < 0 || indexOf(*piece) >= kPieceCount)) return out;
    const Colour roller = *pos.toRoll;

    std::optional<Colour> turn = roller;
    if (!piece) {
        if (!legalPieces(board, pos, roll).empty()) return out;  // Invalid: a piece may move
        out.kind = MoveKind::Pass;
        turn = colourAfter(pos, roller);
    } else {
        const Piece p = *piece;
        const Colour own = colourOf(p);
        out.from = out.to = pos.stepsOf(p);
        // A piece of another colour is refused without planning, whatever its steps, and still
        // goes through the refusal rule below.
        const MovePlan plan = own == roller ? planMove(out.from, roll, board.length(own))
                                            : MovePlan{MoveKind::Refused, out.from};
        out.kind = plan.kind;
        switch (plan.kind) {
            case MoveKind::Stay:
                // Returning here skips the turn handling, so the same colour chooses again.
                return out;
            case MoveKind::Refused:
                if (const auto to = refusalHandsTurnTo(pos, p, roll)) turn = *to;
                break;
            case MoveKind::Advance:
            case MoveKind::LeaveYard: {
                out.to = plan.to;
                pos.steps[static_cast<size_t>(indexOf(p))] = static_cast<uint8_t>(plan.to);
                pos.lastMoved = p;
                const int cell = board.cellAt(own, plan.to);
                if (board.singleVisits()) {
                    // Each path passes the cell once: a colour stands on it at one step
                    // count only.
                    std::array<int, kColourCount> there{};
                    // One lookup per colour serves all its pieces. The s != 0 test below keeps
                    // pieces in the yard from matching a zero entry.
                    for (Colour c : kColours)
                        there[static_cast<size_t>(indexOf(c))] = board.stepsOn(c, cell);
                    out.captured = capturesBy(pos, own, board.safe(cell), [&](Piece other) {
                        const int s = pos.stepsOf(other);
                        return s != 0 && s == there[static_cast<size_t>(indexOf(colourOf(other)))];
                    });
                } else {
                    out.captured = capturesBy(pos, own, board.safe(cell), [&](Piece other) {
                        const int s = pos.stepsOf(other);
                        // The range is tested first, so cellAt is asked only about steps on that
                        // colour's path.
                        return s >= 1 && s <= board.length(colourOf(other)) &&
                               board.cellAt(colourOf(other), s) == cell;
                    });
                }
                // Takes the lowest set bit each round and clears it: bits 1 and 5 send Red2 and
                // Green2 to step 0.
                for (unsigned bits = out.captured.bits; bits != 0; bits &= bits - 1)
                    pos.steps[static_cast<size_t>(__builtin_ctz(bits))] = 0;
                out.rollAgain = rollsAgain(plan.kind, roll, !out.captured.empty());
                if (!out.rollAgain) turn = colourAfter(pos, roller);
                break;
            }
            case MoveKind::EnterHouse:
                out.to = plan.to;
                pos.steps[static_cast<size_t>(indexOf(p))] = static_cast<uint8_t>(plan.to);
                out.reachedHouse = true;
                out.rollAgain = rollsAgain(plan.kind, roll, false);
                // The turn stays with the roller even when this was its last piece; resolveTurn
                // then passes it on. The hasFinished test keeps a colour from entering the
                // finishing order twice.
                if (!pos.hasFinished(own) && allHome(board, pos, own)) {
                    pos.finished[pos.finishedCount++] = own;
                    out.finishedColour = own;
                }
                break;
            default:
                break;
        }
    }
    if (pos.finishedCount == 0) {  // nobody to pass over, nothing decided
        pos.toRoll = turn;
        out.nextToRoll = turn;
        return out;
    }
    const TurnResolution res = resolveTurn(pos.colours(), finishedSet(pos), turn);
    pos.toRoll = res.toRoll;
    out.decided = res.decided;
    out.nextToRoll = res.toRoll;
    return out;
}

}  // namespace rules
