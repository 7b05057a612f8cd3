/*
 * Converts a room's MatchPosition to the rules' Position, calls the rules or a computer level on
 * the standard board, and converts the result back. Nothing is kept between calls: the caller owns
 * the position, and playRoll() is the function that changes it in place. A turn goes from
 * legalPieces() through a choice, by a person or computerChoice(), to playRoll(). Pieces are
 * numbered per colour on the room's side and as one set across colours on the rules' side.
 */
#include "server/rooms/match_rules.h"

#include <algorithm>

#include "match/levels/levels.h"
#include "rules/rules.h"

namespace server {
namespace {

// Converts by number, so both enums must list the colours in the same order; a change to one alone
// would silently swap colours.
rules::Colour toRules(Colour c) {
    return static_cast<rules::Colour>(static_cast<int>(c));
}
Colour fromRules(rules::Colour c) {
    return static_cast<Colour>(rules::indexOf(c));
}

// The rules keep steps in one flat array by piece, the room in a row per colour. Steps are
// narrowed to 8 bits, so they must lie in 0..255. Colours not in order keep the default steps.
rules::Position toRules(const MatchPosition& m) {
    rules::Position p;
    for (Colour c : m.order) {
        for (int n = 0; n < protocol::kPieces; ++n)
            p.steps[static_cast<std::size_t>(rules::indexOf(rules::pieceOf(toRules(c), n)))] =
                static_cast<std::uint8_t>(
                    m.steps[static_cast<std::size_t>(c)][static_cast<std::size_t>(n)]);
        p.order[p.colourCount++] = toRules(c);
    }
    for (Colour c : m.finished) p.finished[p.finishedCount++] = toRules(c);
    if (m.toRoll) p.toRoll = toRules(*m.toRoll);
    // A lastMoved of -1 leaves the field unset. Otherwise the number is taken as the rules' own
    // piece index, so colour 2, piece 1 is 2 * 4 + 1 = 9.
    if (m.lastMoved >= 0) p.lastMoved = static_cast<rules::Piece>(m.lastMoved);
    return p;
}

// The inverse of the conversion above. Rows of colours that are not in play stay 0.
MatchPosition fromRules(const rules::Position& p) {
    MatchPosition m;
    for (rules::Colour c : p.colours()) {
        m.order.push_back(fromRules(c));
        for (int n = 0; n < protocol::kPieces; ++n)
            m.steps[static_cast<std::size_t>(rules::indexOf(c))][static_cast<std::size_t>(n)] =
                p.stepsOf(rules::pieceOf(c, n));
    }
    for (rules::Colour c : p.finishingOrder()) m.finished.push_back(fromRules(c));
    if (p.toRoll) m.toRoll = fromRules(*p.toRoll);
    m.lastMoved = p.lastMoved ? rules::indexOf(*p.lastMoved) : -1;
    return m;
}

const rules::Board& board() {
    return rules::standardBoard();
}

}  // namespace

std::string encodeMatchPosition(const MatchPosition& pos) {
    return rules::encodePosition(board(), toRules(pos));
}

// error is written only on refusal; on success it keeps whatever it held.
std::optional<MatchPosition> decodeMatchPosition(const std::string& text, std::string& error) {
    const rules::PositionRead read = rules::decodePosition(board(), text);
    if (!read.position) {
        error = read.error;
        return std::nullopt;
    }
    return fromRules(*read.position);
}

int pathLength(Colour c) {
    return board().length(toRules(c));
}

// If the rules give no position for these colours, the result is a default one, with an empty
// order and nobody to roll, so callers can tell by the empty order.
MatchPosition startPosition(const std::vector<Colour>& colours) {
    std::vector<rules::Colour> in;
    for (Colour c : colours) in.push_back(toRules(c));
    const auto started = rules::startMatch(in);
    return started.position ? fromRules(*started.position) : MatchPosition{};
}

// Piece numbers come out in ascending order. An empty result means either that no piece may move
// or that the match is decided.
std::vector<int> legalPieces(const MatchPosition& pos, int roll) {
    std::vector<int> out;
    if (!pos.toRoll) return out;
    const rules::PieceSet legal = rules::legalPieces(board(), toRules(pos), roll);
    for (int n = 0; n < protocol::kPieces; ++n)
        if (legal.has(rules::pieceOf(toRules(*pos.toRoll), n))) out.push_back(n);
    return out;
}

// The move is made on a copy and pos is assigned only at the end, so a move that is not played
// leaves pos untouched and returns a default PlayedRoll.
PlayedRoll playRoll(MatchPosition& pos, int roll, std::optional<int> piece) {
    PlayedRoll out;
    if (!pos.toRoll) return out;
    rules::Position p = toRules(pos);
    std::optional<rules::Piece> chosen;
    if (piece) chosen = rules::pieceOf(toRules(*pos.toRoll), *piece);
    const rules::Outcome o = rules::doMove(board(), p, roll, chosen);
    if (o.kind == rules::MoveKind::Invalid || o.kind == rules::MoveKind::Refused ||
        o.kind == rules::MoveKind::Stay)
        return out;  // the room offers legal pieces only; nothing changed
    // The rules report captures as a set of pieces; each is turned back into a colour and a number
    // within that colour.
    for (rules::Colour c : p.colours())
        for (int n = 0; n < protocol::kPieces; ++n)
            if (o.captured.has(rules::pieceOf(c, n))) out.captured.push_back({fromRules(c), n});
    out.from = o.from;
    out.to = o.to;
    out.house = o.reachedHouse;
    out.again = o.rollAgain;
    out.decided = o.decided;
    pos = fromRules(p);
    return out;
}

std::vector<Colour> places(const MatchPosition& pos) {
    const auto all = rules::places(board(), toRules(pos));
    std::vector<Colour> out;
    // Takes only as many entries as there are colours in play: with two colours, the first two.
    for (std::size_t i = 0; i < pos.order.size(); ++i) out.push_back(fromRules(all[i]));
    return out;
}

int computerChoice(protocol::Level level, const MatchPosition& pos, int roll,
                   std::uint32_t randomWord) {
    const auto legal = legalPieces(pos, roll);
    if (legal.empty() || !pos.toRoll) return -1;
    const rules::Position p = toRules(pos);
    std::optional<rules::Piece> choice;
    switch (level) {
        case protocol::Level::Easy: {
            const rules::PieceSet offered = rules::legalPieces(board(), p, roll);
            // Maps the word into lo up to but not including hi: word 10 with lo 0 and hi 4 gives
            // 10 % 4 = 2. hi must be above lo. The same word always gives the same draw.
            choice = levels::chooseEasy(toRules(*pos.toRoll), roll, offered, [&](int lo, int hi) {
                return lo + static_cast<int>(randomWord % static_cast<std::uint32_t>(hi - lo));
            });
            break;
        }
        case protocol::Level::Normal:
            choice = levels::chooseNormal(board(), p, roll);
            break;
        case protocol::Level::Hard:
            choice = levels::chooseHard(board(), p, roll);
            break;
    }
    // A room moves legal pieces only: the easy level's six drawn on a piece that may not
    // move takes the first that may.
    const int n = choice ? rules::numberOf(*choice) : -1;
    // With legal pieces {1, 3} a choice of 2 becomes 1. No choice gives -1, which is never in the
    // list and so falls back the same way.
    return std::find(legal.begin(), legal.end(), n) != legal.end() ? n : legal.front();
}

}  // namespace server
