// The room's turn logic on the computer levels' board model (levels::), whose move rules
// are the match's.
#include "server/rooms/match_rules.h"

#include <algorithm>

#include "match/levels/board_model.h"
#include "match/levels/levels.h"

namespace server {
namespace {

const levels::BoardGeometry& board() {
    static const levels::BoardGeometry g = levels::standardBoard();
    return g;
}

int index(Colour c) {
    return static_cast<int>(c);
}

levels::BoardSnapshot snapshotOf(const MatchPosition& pos, int roll) {
    levels::BoardSnapshot s;
    for (int c = 0; c < protocol::kColourCount; ++c)
        for (int p = 0; p < protocol::kPieces; ++p)
            s.steps[static_cast<std::size_t>(c)][static_cast<std::size_t>(p)] =
                pos.steps[static_cast<std::size_t>(c)][static_cast<std::size_t>(p)];
    s.players = static_cast<int>(pos.order.size());
    for (std::size_t i = 0; i < pos.order.size(); ++i) s.order[i] = index(pos.order[i]);
    s.mover = pos.toRoll ? index(*pos.toRoll) : 0;
    s.roll = roll;
    return s;
}

bool finished(const MatchPosition& pos, Colour c) {
    return std::find(pos.finished.begin(), pos.finished.end(), c) != pos.finished.end();
}

bool allHome(const MatchPosition& pos, Colour c) {
    for (int s : pos.steps[static_cast<std::size_t>(index(c))])
        if (s != pathLength(c)) return false;
    return true;
}

// After a roll: decided with two colours once one finished, else once all but one have;
// otherwise the turn goes to `next`, finished colours passed over.
void resolveTurn(MatchPosition& pos, Colour next) {
    const std::size_t needed = pos.order.size() == 2 ? 1 : pos.order.size() - 1;
    if (pos.finished.size() >= needed) {
        pos.toRoll.reset();
        return;
    }
    auto it = std::find(pos.order.begin(), pos.order.end(), next);
    for (std::size_t i = 0; i < pos.order.size() && finished(pos, *it); ++i)
        if (++it == pos.order.end()) it = pos.order.begin();
    pos.toRoll = *it;
}

Colour after(const MatchPosition& pos, Colour c) {
    auto it = std::find(pos.order.begin(), pos.order.end(), c);
    if (it == pos.order.end() || ++it == pos.order.end()) return pos.order.front();
    return *it;
}

}  // namespace

int pathLength(Colour c) {
    return board().length(index(c));
}

MatchPosition startPosition(const std::vector<Colour>& colours) {
    static constexpr std::array<Colour, 4> kBoardOrder{Colour::Red, Colour::Blue, Colour::Green,
                                                       Colour::Yellow};
    MatchPosition pos;
    for (Colour c : kBoardOrder)
        if (std::find(colours.begin(), colours.end(), c) != colours.end()) pos.order.push_back(c);
    if (!pos.order.empty()) pos.toRoll = pos.order.front();
    return pos;
}

std::vector<int> legalPieces(const MatchPosition& pos, int roll) {
    std::vector<int> out;
    if (!pos.toRoll || roll < 1 || roll > 6) return out;
    const auto s = snapshotOf(pos, roll);
    for (int p = 0; p < protocol::kPieces; ++p)
        if (levels::canMove(board(), s, p)) out.push_back(p);
    return out;
}

PlayedRoll playRoll(MatchPosition& pos, int roll, std::optional<int> piece) {
    PlayedRoll out;
    if (!pos.toRoll) return out;
    const Colour mover = *pos.toRoll;
    if (!piece) {
        resolveTurn(pos, after(pos, mover));
        out.decided = !pos.toRoll;
        return out;
    }
    auto s = snapshotOf(pos, roll);
    out.from = s.steps[static_cast<std::size_t>(index(mover))][static_cast<std::size_t>(*piece)];
    const levels::MoveOutcome moved = levels::applyMove(board(), s, *piece);
    for (Colour c : pos.order)
        for (int p = 0; p < protocol::kPieces; ++p) {
            const int before =
                pos.steps[static_cast<std::size_t>(index(c))][static_cast<std::size_t>(p)];
            const int now =
                s.steps[static_cast<std::size_t>(index(c))][static_cast<std::size_t>(p)];
            if (c != mover && before != 0 && now == 0) out.captured.push_back({c, p});
            pos.steps[static_cast<std::size_t>(index(c))][static_cast<std::size_t>(p)] = now;
        }
    out.to = pos.steps[static_cast<std::size_t>(index(mover))][static_cast<std::size_t>(*piece)];
    out.house = moved.reachedHouse;
    out.again = moved.again;
    if (allHome(pos, mover) && !finished(pos, mover)) pos.finished.push_back(mover);
    resolveTurn(pos, out.again ? mover : after(pos, mover));
    out.decided = !pos.toRoll;
    return out;
}

std::vector<Colour> places(const MatchPosition& pos) {
    std::vector<Colour> out = pos.finished;
    std::vector<Colour> rest;
    for (Colour c : pos.order)
        if (!finished(pos, c)) rest.push_back(c);
    auto home = [&](Colour c) {
        int n = 0;
        for (int s : pos.steps[static_cast<std::size_t>(index(c))]) n += s == pathLength(c);
        return n;
    };
    std::stable_sort(rest.begin(), rest.end(),
                     [&](Colour a, Colour b) { return home(a) > home(b); });
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

int computerChoice(protocol::Level level, const MatchPosition& pos, int roll,
                   std::uint32_t randomWord) {
    const auto legal = legalPieces(pos, roll);
    if (legal.empty()) return -1;
    const auto s = snapshotOf(pos, roll);
    int choice = -1;
    switch (level) {
        case protocol::Level::Easy:
            // On a six any piece that may move, drawn; else the first that may.
            choice = roll == 6 ? legal[randomWord % legal.size()] : legal.front();
            break;
        case protocol::Level::Normal:
            choice = levels::chooseNormal(board(), s);
            break;
        case protocol::Level::Hard:
            choice = levels::chooseHard(board(), s);
            break;
    }
    return std::find(legal.begin(), legal.end(), choice) != legal.end() ? choice : legal.front();
}

}  // namespace server
