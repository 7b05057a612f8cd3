/*
 * Folds the server's messages into one picture of the room. apply() sorts them first: numbered
 * events must come in sequence and go on to applyEvent(), while a welcome, snapshot or presence
 * replaces its own part directly. The rolls shown during a match are kept beside that picture, and
 * at the end finishMatch() holds them and the promised commitment against the revealed record. The
 * remaining methods answer questions from the picture without changing it.
 */
#include "online/room_view.h"

#include <algorithm>

#include "dice_proof/dice.h"

namespace online {

using namespace protocol;

namespace {

// Joins several lambdas into one visitor by inheriting their call operators; an exact match wins
// over the generic lambda, which takes the remaining alternatives.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Deduces the base types from the lambdas in the braces, so callers need not name them.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

RoomView::Applied RoomView::apply(const ServerMessage& m, double now) {
    if (isEvent(m.body)) {
        // 0 means no event seen yet, and then any number is accepted. After 7, another 7 is Seen,
        // 8 is applied and 9 is a Gap.
        if (lastEvent_ != 0 && m.seq <= lastEvent_) return Applied::Seen;
        if (lastEvent_ != 0 && m.seq != lastEvent_ + 1) return Applied::Gap;
        lastEvent_ = m.seq;
        applyEvent(m.body, now);
        if (const auto* mv = std::get_if<Moved>(&m.body)) movesSeen_.push_back({m.seq, *mv});
        return Applied::New;
    }
    std::visit(Overloaded{
                   [&](const Welcome& w) {
                       code_ = w.code;
                       seat_ = w.seat;
                       spectator_ = w.spectator;
                       // A welcome without a token leaves the held one in place, so a later
                       // reconnect can still claim the seat.
                       if (w.token) token_ = w.token;
                   },
                   [&](const Snapshot& s) {
                       // Rolls of another match would fail the check against this one's seed; for
                       // the same match they are kept.
                       if (s.room.match != room_.match) {
                           seenRolls_.clear();
                           movesSeen_.clear();
                       }
                       room_ = s.room;
                       position_ = s.position;
                       if (s.room.commitment) commitmentSeen_ = *s.room.commitment;
                       // The server sends milliseconds remaining, turned here into a time on the
                       // local clock: 15000 arriving at 100 gives 115.
                       if (position_) deadlineAt_ = now + position_->deadline / 1000.0;
                       // Sequence checks continue from the snapshot: one numbered 40 makes 41 the
                       // next event accepted.
                       lastEvent_ = m.seq;
                   },
                   [&](const Presence& p) {
                       presence_ = p;
                       presenceAt_ = now;
                   },
                   [](const auto&) {},
               },
               m.body);
    return Applied::New;
}

// Callers must have checked position_ first. A colour not yet listed gets a new entry, and a piece
// number out of range throws from at().
int& RoomView::stepsOf(Colour c, int piece) {
    for (auto& cp : position_->pieces)
        if (cp.colour == c) return cp.steps.at(static_cast<size_t>(piece));
    position_->pieces.push_back({c, {}});
    return position_->pieces.back().steps.at(static_cast<size_t>(piece));
}

void RoomView::applyEvent(const ServerBody& body, double now) {
    std::visit(Overloaded{
                   [&](const Lobby& l) {
                       // Worked out before room_ is overwritten below, since it compares old with
                       // new. Another Lobby during the same match therefore leaves the position
                       // alone.
                       const bool newMatch =
                           l.room.phase == Phase::Playing &&
                           (room_.phase != Phase::Playing || l.room.match != room_.match);
                       room_ = l.room;
                       if (l.room.phase == Phase::Waiting) position_.reset();
                       if (newMatch) {
                           Position p;
                           for (const auto& s : l.room.seats) p.pieces.push_back({s.colour, {}});
                           if (!l.room.seats.empty()) p.turn = l.room.seats.front().colour;
                           position_ = p;
                           over_.reset();
                           dice_.reset();
                           seenRolls_.clear();
                           movesSeen_.clear();
                           // Kept for finishMatch(); when left empty, the comparison with the
                           // final commitment is skipped.
                           commitmentSeen_ = l.room.commitment.value_or("");
                       }
                   },
                   [&](const Rolled& r) {
                       // A roll arriving without a position is not recorded either, so
                       // finishMatch() has nothing to check it against.
                       if (!position_) return;
                       position_->turn = r.colour;
                       position_->phase = TurnPhase::Move;
                       position_->roll = r.value;
                       position_->movable = r.movable;
                       position_->rolls = r.roll;
                       if (r.deadline) deadlineAt_ = now + *r.deadline / 1000.0;
                       seenRolls_.emplace_back(r.roll, r.value);
                   },
                   [&](const Moved& mv) {
                       if (!position_) return;
                       stepsOf(mv.colour, mv.piece) = mv.to;
                       for (const auto& c : mv.captured) stepsOf(c.colour, c.piece) = 0;
                       position_->movable.clear();
                       // With a path length of 0, pieces still at 0 steps would otherwise all
                       // count as home.
                       bool home = room_.pathLength > 0;
                       for (int p = 0; p < kPieces; ++p)
                           home = home && stepsOf(mv.colour, p) == room_.pathLength;
                       auto& fin = position_->finished;
                       // Each colour is added once, in the order of getting home.
                       if (home && std::find(fin.begin(), fin.end(), mv.colour) == fin.end())
                           fin.push_back(mv.colour);
                   },
                   [&](const Turn& t) {
                       if (!position_) return;
                       position_->turn = t.colour;
                       position_->phase = TurnPhase::Roll;
                       position_->roll.reset();
                       position_->movable.clear();
                       deadlineAt_ = now + t.deadline / 1000.0;
                   },
                   [&](const Over& o) { finishMatch(o); },
                   [](const auto&) {},
               },
               body);
}

void RoomView::finishMatch(const Over& o) {
    over_ = o;
    room_.phase = Phase::Over;
    // The server's final order replaces the one gathered move by move.
    if (position_) position_->finished = o.order;
    const auto check = dice_proof::verifyRecord({o.commitment, o.seed, o.rolls});
    DiceVerdict v{check.verified, check.rolls, check.sentence()};
    // A record can agree with itself and still not be the one announced, so its commitment must
    // also equal the one seen earlier.
    if (v.verified && !commitmentSeen_.empty() && commitmentSeen_ != o.commitment) {
        v.verified = false;
        v.sentence = "the revealed seed is not the one promised at the match's start";
    }
    for (const auto& [n, value] : seenRolls_) {
        if (!v.verified) break;
        // Rolls are numbered from 1, so roll 3 is compared with rolls[2]; a number outside the
        // record also fails. The first mismatch ends the loop and gives the sentence.
        if (n < 1 || n > o.rolls.size() || o.rolls[n - 1] != value) {
            v.verified = false;
            v.sentence = "roll " + std::to_string(n) + " was shown as " + std::to_string(value) +
                         ", not as the seed gives it";
        }
    }
    dice_ = v;
}

// The seat and position are tested first because both are dereferenced after; without either the
// answer is no.
bool RoomView::mayRoll() const {
    return seat_ && position_ && room_.phase == Phase::Playing && position_->turn == *seat_ &&
           position_->phase == TurnPhase::Roll;
}

bool RoomView::mayMove(int piece) const {
    if (!seat_ || !position_ || room_.phase != Phase::Playing || position_->turn != *seat_ ||
        position_->phase != TurnPhase::Move)
        return false;
    // The pieces allowed are those listed with the roll; no rule of the game is worked out here.
    const auto& m = position_->movable;
    return std::find(m.begin(), m.end(), piece) != m.end();
}

SeatState RoomView::stateOf(Colour c) const {
    for (const auto& s : presence_.seats)
        if (s.colour == c) return s.state;
    return SeatState::Empty;
}

// No value when the presence does not list the colour.
std::optional<std::int64_t> RoomView::heldMsOf(Colour c) const {
    for (const auto& s : presence_.seats)
        if (s.colour == c) return s.heldMs;
    return std::nullopt;
}

}  // namespace online
