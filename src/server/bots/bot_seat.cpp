/*
 * Folds the server's messages into one seat's view and picks the seat's next action from it.
 * onMessage takes replies and snapshots directly, checks an event's sequence number against
 * lastSeq_, and only then lets apply change the turn, phase and movable pieces that next() reads.
 * The rolls seen are gathered along the way and compared with the full record when the match ends.
 */
#include "server/bots/bot_seat.h"

#include "dice_proof/dice.h"

namespace server::bots {

void BotSeat::problem(std::string what) {
    // The cap keeps a long run with a recurring fault from filling memory; the counters in checks_
    // go on counting.
    if (checks_.problems.size() < 8) checks_.problems.push_back(std::move(what));
}

bool BotSeat::onMessage(const protocol::ServerMessage& m) {
    if (const auto* w = std::get_if<protocol::Welcome>(&m.body)) {
        code_ = w->code;
        // A welcome without a token or seat leaves the known one in place.
        if (w->token) token_ = w->token;
        if (w->seat) seat_ = w->seat;
        return true;
    }
    if (const auto* e = std::get_if<protocol::Error>(&m.body)) {
        lastError_ = *e;
        return true;
    }
    if (const auto* s = std::get_if<protocol::Snapshot>(&m.body)) {
        // A snapshot replaces the view, so its number is taken as it stands, without the gap
        // check; the next event must be one higher.
        lastSeq_ = m.seq;
        phase_ = s->room.phase;
        commitment_ = s->room.commitment;
        turn_.reset();
        movable_.clear();
        if (s->position) {
            turn_ = s->position->turn;
            turnPhase_ = s->position->phase;
            movable_ = s->position->movable;
            turnBy_ = s->position->by;
            // More rolls seen than the position counts means they come from an earlier match, and
            // keeping them would fail the check at the end. With 30 seen and a position at 4, the
            // list starts afresh.
            if (seenRolls_.size() > s->position->rolls) seenRolls_.clear();
        }
        // No event has this number, so next() may act again even if lastSeq_ is unchanged.
        actedAt_ = UINT64_MAX;
        return true;
    }
    if (resuming_ && std::holds_alternative<protocol::Presence>(m.body)) {
        resuming_ = false;
        resumed_ = true;
        actedAt_ = UINT64_MAX;
    }
    if (!protocol::isEvent(m.body)) return true;
    if (m.seq <= lastSeq_) {
        ++checks_.duplicates;
        problem("event " + std::to_string(m.seq) + " after " + std::to_string(lastSeq_));
        return true;
    }
    // A lastSeq_ of 0 means nothing has been received, so the first event may have any number.
    // After 7, event 9 is refused and lastSeq_ stays 7, the point to resume from.
    if (m.seq != lastSeq_ + 1 && lastSeq_ != 0) {
        ++checks_.gaps;
        problem("event " + std::to_string(m.seq) + " after " + std::to_string(lastSeq_));
        return false;
    }
    lastSeq_ = m.seq;
    ++checks_.events;
    apply(m.body);
    return true;
}

void BotSeat::apply(const protocol::ServerBody& body) {
    if (const auto* l = std::get_if<protocol::Lobby>(&body)) {
        // Only the change into Playing starts a new list; a lobby event in mid-match must not lose
        // the rolls seen so far.
        if (l->room.phase == protocol::Phase::Playing && phase_ != protocol::Phase::Playing)
            seenRolls_.clear();
        phase_ = l->room.phase;
        commitment_ = l->room.commitment;
    } else if (const auto* t = std::get_if<protocol::Turn>(&body)) {
        turn_ = t->colour;
        turnBy_ = t->by;
        turnPhase_ = protocol::TurnPhase::Roll;
        movable_.clear();
    } else if (const auto* r = std::get_if<protocol::Rolled>(&body)) {
        seenRolls_.push_back({r->roll, r->value});
        movable_ = r->movable;
        turnPhase_ = protocol::TurnPhase::Move;
        // A roll without a deadline is played by the computer, so next() stays silent for it.
        if (!r->deadline) turnBy_ = protocol::Actor::Computer;
    } else if (std::holds_alternative<protocol::Moved>(body)) {
        movable_.clear();
    } else if (const auto* o = std::get_if<protocol::Over>(&body)) {
        phase_ = protocol::Phase::Over;
        turn_.reset();
        ++checks_.matchesOver;
        lastOver_ = *o;
        bool ok = dice_proof::verifyRecord({o->commitment, o->seed, o->rolls}).verified;
        if (commitment_ && *commitment_ != o->commitment) ok = false;
        // Roll numbers start at 1: roll 3 is compared with rolls[2]. Rolls missed during a lost
        // link are simply not compared.
        for (const auto& [n, value] : seenRolls_)
            if (n == 0 || n > o->rolls.size() || o->rolls[n - 1] != value) ok = false;
        if (ok)
            ++checks_.matchesVerified;
        else {
            ++checks_.diceFailures;
            problem("the dice of a match did not verify");
        }
    }
}

std::optional<protocol::ClientMessage> BotSeat::next() {
    // seat_ is tested before the comparison because two empty optionals are equal, and a seatless
    // client would otherwise take an undecided turn as its own.
    if (resuming_ || phase_ != protocol::Phase::Playing || !seat_ || turn_ != seat_ ||
        turnBy_ != protocol::Actor::Person || actedAt_ == lastSeq_)
        return std::nullopt;
    if (turnPhase_ == protocol::TurnPhase::Roll) {
        actedAt_ = lastSeq_;
        return protocol::ClientMessage{lastSeq_, protocol::Roll{}};
    }
    // Besides waiting for the next turn after a move, this guards the draw below, where size() - 1
    // would wrap around on an empty list.
    if (movable_.empty()) return std::nullopt;
    actedAt_ = lastSeq_;
    const int piece =
        movable_[std::uniform_int_distribution<std::size_t>(0, movable_.size() - 1)(rng_)];
    return protocol::ClientMessage{lastSeq_, protocol::Move{piece}};
}

}  // namespace server::bots
