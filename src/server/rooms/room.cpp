/*
 * Plays one room from lobby to finished match and on to a rematch. Actions check the request,
 * change state_ and call emit(), which numbers and encodes each event and puts it in both history_
 * and output_; the caller collects output_ with takeOutput(). A turn runs from beginTurn() through
 * doRoll() and doMove() to the next beginTurn() or finishMatch(). Time comes in only as now, in
 * milliseconds: nextWake() tells when tick() has work, and tick() expires holds and plays computer
 * turns. Nothing here locks, so calls that change a room must not overlap.
 */
#include "server/rooms/room.h"

#include <algorithm>

#include "protocol/encode.h"
#include "protocol/names.h"

namespace server {

using protocol::Actor;
using protocol::ErrorCode;
using protocol::Phase;
using protocol::SeatKind;
using protocol::TurnPhase;

Room Room::create(const std::string& code, const protocol::Create& request,
                  const std::string& creatorTokenHash, const RoomTiming& timing) {
    RoomState s;
    s.code = code;
    s.turnSeconds = request.turnSeconds;
    s.holdSeconds = request.holdSeconds;
    // Seats are stored in the turn order that startPosition gives, and start() later builds the
    // match from the seats in this same order.
    for (Colour c : startPosition(request.colours).order) {
        SeatRecord seat;
        seat.colour = c;
        for (const auto& computer : request.computer)
            if (computer.colour == c) seat.kind = protocol::seatKindOf(computer.level);
        s.seats.push_back(seat);
    }
    // Only the first person's seat goes to the creator, who becomes host; the others stay free for
    // join().
    for (SeatRecord& seat : s.seats) {
        if (seat.kind != SeatKind::Person) continue;
        seat.taken = true;
        seat.name = request.name;
        seat.avatar = request.avatar;
        seat.tokenHash = creatorTokenHash;
        s.host = seat.colour;
        break;
    }
    Room room(std::move(s), timing);
    room.emitLobby();
    return room;
}

Room Room::restore(RoomState state, std::vector<RoomEvent> history, std::int64_t now,
                   const RoomTiming& timing) {
    Room room(std::move(state), timing);
    // No link survives a restart, so the seats start offline with a fresh hold: holdSeconds 60
    // ends at now + 60000. Free seats get one too, but tick() and nextWake() skip them. The
    // match's own deadlines stay as saved, so the first tick may find one overdue.
    for (SeatRecord& seat : room.state_.seats) {
        seat.online = false;
        seat.covered = false;
        seat.heldUntil = now + std::int64_t{room.state_.holdSeconds} * 1000;
    }
    // Expects the history oldest first: the surplus is dropped from the front, and eventsAfter()
    // reads the front as the oldest event.
    for (RoomEvent& e : history) room.history_.push_back(std::move(e));
    while (room.history_.size() > kHistory) room.history_.pop_front();
    return room;
}

SeatRecord* Room::seatOf(Colour c) {
    for (SeatRecord& s : state_.seats)
        if (s.colour == c) return &s;
    return nullptr;
}

const SeatRecord* Room::seatOf(Colour c) const {
    for (const SeatRecord& s : state_.seats)
        if (s.colour == c) return &s;
    return nullptr;
}

std::int64_t Room::remaining(std::int64_t at, std::int64_t now) const {
    return std::max<std::int64_t>(0, at - now);
}

void Room::emit(protocol::ServerBody body) {
    // The number is raised first, so state_.seq is the number of the latest event, which
    // checkTurn() compares with what a client sends.
    protocol::ServerMessage m{++state_.seq, std::move(body)};
    RoomEvent e{m.seq, std::make_shared<const std::string>(protocol::encode(m))};
    // Copying the event shares the encoded text, so the history and the output point at one
    // string.
    history_.push_back(e);
    if (history_.size() > kHistory) history_.pop_front();
    output_.events.push_back(std::move(e));
}

void Room::emitLobby() {
    emit(protocol::Lobby{info()});
}

RoomOutput Room::takeOutput() {
    // Leaves an empty output behind, so each event is handed out once.
    return std::exchange(output_, RoomOutput{});
}

bool Room::computerPlays(Colour c) const {
    const SeatRecord* s = seatOf(c);
    // A person's seat is the computer's when it is free, left or covered. One that is merely
    // offline stays the person's until its hold runs out.
    return !s || s->kind != SeatKind::Person || !s->taken || s->left || s->covered;
}

protocol::Level Room::levelFor(Colour c) const {
    const SeatRecord* s = seatOf(c);
    if (s) {
        if (auto level = protocol::levelOf(s->kind)) return *level;
    }
    // Used for seats whose kind has no level of its own, where the computer stands in for a
    // person.
    return protocol::Level::Normal;
}

// ---- actions ----

std::optional<Refusal> Room::join(const std::string& name, int avatar, const std::string& tokenHash,
                                  Colour& seat) {
    if (state_.phase != Phase::Waiting) return Refusal{ErrorCode::Started, ""};
    // Takes the first free person's seat in turn order. The seat argument is written only on
    // success.
    for (SeatRecord& s : state_.seats) {
        if (s.kind != SeatKind::Person || s.taken) continue;
        s.taken = true;
        s.left = false;
        s.name = name;
        s.avatar = avatar;
        s.tokenHash = tokenHash;
        seat = s.colour;
        emitLobby();
        return std::nullopt;
    }
    return Refusal{ErrorCode::RoomFull, ""};
}

// Free seats do not prevent a start: computerPlays() gives them to the computer. A second start
// during play is refused, so a running match cannot be replaced.
std::optional<Refusal> Room::start(Colour by, const dice_proof::Seed& seed, std::int64_t now) {
    if (by != state_.host) return Refusal{ErrorCode::NotHost, ""};
    if (state_.phase == Phase::Playing) return Refusal{ErrorCode::CannotStart, ""};
    if (state_.phase == Phase::Over) {
        // Only a rematch raises the number; the first match keeps the one the room was created
        // with.
        ++state_.match;
        // Seats whose people left the last match are free again.
        for (SeatRecord& s : state_.seats)
            if (s.left) s = SeatRecord{s.colour, s.kind, false, "", 0, "", false, false, 0, false};
    }
    std::vector<Colour> colours;
    for (const SeatRecord& s : state_.seats) colours.push_back(s.colour);
    MatchRecord game;
    game.position = startPosition(colours);
    game.seed = seed;
    // The commitment goes out with the lobby event below, before the first roll; the seed itself
    // is published only by finishMatch().
    game.commitment = dice_proof::commitmentOf(seed);
    state_.game = std::move(game);
    // Set before emitLobby(), because info() leaves out the commitment while the phase is Waiting.
    state_.phase = Phase::Playing;
    emitLobby();
    beginTurn(now);
    output_.presenceChanged = true;
    return std::nullopt;
}

// The order of the checks decides the answer: a player out of turn gets NotYourTurn even if seq is
// old too. seq guards against repeats: a roll sent with 41 emits event 42, so if it is still that
// player's turn, a second copy with 41 is Stale. Once this returns nullopt, the game and toRoll
// are set, and roll() and move() rely on that.
std::optional<Refusal> Room::checkTurn(Colour by, std::uint64_t seq) const {
    if (state_.phase != Phase::Playing || !state_.game || !state_.game->position.toRoll)
        return Refusal{ErrorCode::NotNow, "no match is being played"};
    const MatchRecord& g = *state_.game;
    if (*g.position.toRoll != by)
        return Refusal{ErrorCode::NotYourTurn,
                       "it is " + std::string(protocol::tokenOf(*g.position.toRoll)) + "'s turn"};
    if (seq != state_.seq)
        return Refusal{ErrorCode::Stale, "seq " + std::to_string(seq) +
                                             " is not the latest event, " +
                                             std::to_string(state_.seq)};
    // Holds even if the person is back online: a turn the computer took over stays the computer's.
    if (g.by == Actor::Computer) return Refusal{ErrorCode::NotNow, "the computer plays this turn"};
    return std::nullopt;
}

std::optional<Refusal> Room::roll(Colour by, std::uint64_t seq, std::int64_t now) {
    if (auto refusal = checkTurn(by, seq)) return refusal;
    if (state_.game->phase != TurnPhase::Roll)
        return Refusal{ErrorCode::NotNow, "the die is rolled: move a piece"};
    doRoll(Actor::Person, now);
    return std::nullopt;
}

std::optional<Refusal> Room::move(Colour by, std::uint64_t seq, int piece, std::int64_t now) {
    if (auto refusal = checkTurn(by, seq)) return refusal;
    const MatchRecord& g = *state_.game;
    if (g.phase != TurnPhase::Move) return Refusal{ErrorCode::NotNow, "roll the die first"};
    // movable is the list sent with the roll, so this also refuses numbers that are no piece at
    // all.
    if (std::find(g.movable.begin(), g.movable.end(), piece) == g.movable.end())
        return Refusal{ErrorCode::IllegalMove,
                       "piece " + std::to_string(piece) + " with a " + std::to_string(g.roll)};
    doMove(piece, Actor::Person, now);
    return std::nullopt;
}

std::optional<Refusal> Room::emote(Colour by, int emote) {
    // Emotes get no number and do not enter history_, so a client that reconnects is not sent old
    // ones.
    output_.emotes.push_back({by, emote});
    return std::nullopt;
}

void Room::leave(Colour by, std::int64_t now) {
    SeatRecord* seat = seatOf(by);
    if (!seat || !seat->taken || seat->left) return;
    // During a match the seat stays taken and keeps its name while the computer plays it; clearing
    // the hash stops the old token from finding it. Outside a match the seat is simply freed.
    if (state_.phase == Phase::Playing) {
        seat->left = true;
        seat->tokenHash.clear();
        seat->online = false;
        MatchRecord& g = *state_.game;
        // The turn phase is kept, so if the die was already rolled, the computer moves with that
        // roll instead of rolling again.
        if (g.position.toRoll == by && g.by == Actor::Person) {
            g.by = Actor::Computer;
            g.computerAt = now + timing_.computerDelayMs;
        }
    } else {
        *seat = SeatRecord{seat->colour, seat->kind, false, "", 0, "", false, false, 0, false};
    }
    // The host role passes to the first seat in turn order still held by a person. If there is
    // none, it stays where it was.
    if (state_.host == by) {
        for (const SeatRecord& s : state_.seats)
            if (s.taken && !s.left) {
                state_.host = s.colour;
                break;
            }
    }
    emitLobby();
    output_.presenceChanged = true;
}

// ---- the match ----

void Room::beginTurn(std::int64_t now) {
    // Needs a colour to roll: callers come here only while the match is undecided.
    MatchRecord& g = *state_.game;
    const Colour colour = *g.position.toRoll;
    g.phase = TurnPhase::Roll;
    g.roll = 0;
    g.movable.clear();
    g.by = computerPlays(colour) ? Actor::Computer : Actor::Person;
    // The event carries the time left, not a clock time: turnSeconds 30 is sent as 30000. Of
    // deadlineAt and computerAt, only the one that belongs to g.by is in use; the other is set to
    // 0.
    std::int64_t deadline = 0;
    if (g.by == Actor::Person) {
        g.deadlineAt = now + std::int64_t{state_.turnSeconds} * 1000;
        g.computerAt = 0;
        deadline = g.deadlineAt - now;
    } else {
        g.deadlineAt = 0;
        g.computerAt = now + timing_.computerDelayMs;
        deadline = timing_.computerDelayMs;
    }
    emit(protocol::Turn{colour, deadline, g.by});
}

void Room::doRoll(Actor by, std::int64_t now) {
    MatchRecord& g = *state_.game;
    // Copied now, because playRoll() replaces the position and with it toRoll.
    const Colour colour = *g.position.toRoll;
    // Raised before the draw, so rolls are numbered from 1. A value follows from the seed and this
    // number, which lets finishMatch() compute the whole list again.
    ++g.rolls;
    const int value = dice_proof::rollValue(g.seed, g.rolls);
    g.movable = legalPieces(g.position, value);
    protocol::Rolled rolled{colour, value, g.rolls, g.movable, std::nullopt};
    // With nothing to move, the roll is announced first and then played as a pass, so clients see
    // Rolled before the next Turn or Over. The phase never reaches Move.
    if (g.movable.empty()) {
        emit(std::move(rolled));
        playRoll(g.position, value, std::nullopt);
        if (g.position.toRoll)
            beginTurn(now);
        else
            finishMatch();
        return;
    }
    g.phase = TurnPhase::Move;
    g.roll = value;
    // A person who rolled gets the full turn time again for the move. In other cases the computer
    // moves after its delay, and the event has no deadline.
    if (g.by == Actor::Person && by == Actor::Person) {
        g.deadlineAt = now + std::int64_t{state_.turnSeconds} * 1000;
        rolled.deadline = g.deadlineAt - now;
    } else {
        g.computerAt = now + timing_.computerDelayMs;
    }
    emit(std::move(rolled));
}

void Room::doMove(int piece, Actor by, std::int64_t now) {
    MatchRecord& g = *state_.game;
    const Colour colour = *g.position.toRoll;
    const PlayedRoll played = playRoll(g.position, g.roll, piece);
    emit(protocol::Moved{colour, piece, played.from, played.to, played.captured, played.house,
                         played.again, by});
    // Rolling again needs no branch of its own: playRoll() has already set who is next, and
    // beginTurn() starts a fresh turn even for the same colour.
    if (played.decided)
        finishMatch();
    else
        beginTurn(now);
}

void Room::finishMatch() {
    MatchRecord& g = *state_.game;
    state_.phase = Phase::Over;
    g.deadlineAt = 0;
    g.computerAt = 0;
    std::vector<int> rolls;
    rolls.reserve(g.rolls);
    // The rolls are not stored but drawn again from the seed: after 3 rolls this gives numbers 1,
    // 2 and 3. Published with the seed and the commitment, they can be checked by anyone.
    for (std::uint64_t n = 1; n <= g.rolls; ++n) rolls.push_back(dice_proof::rollValue(g.seed, n));
    emit(protocol::Over{places(g.position), g.commitment, dice_proof::toHex(g.seed),
                        std::move(rolls)});
    output_.presenceChanged = true;
}

// ---- links and time ----

void Room::setOnline(Colour c, bool online, std::int64_t now) {
    SeatRecord* seat = seatOf(c);
    if (!seat) return;
    seat->online = online;
    // Coming back ends the hold (0 means none is running) and the cover, but does not touch g.by:
    // the person plays again from the next beginTurn(). Going offline starts a new hold.
    if (online) {
        seat->heldUntil = 0;
        seat->covered = false;
    } else {
        seat->heldUntil = now + std::int64_t{state_.holdSeconds} * 1000;
    }
    output_.presenceChanged = true;
}

void Room::setSpectators(int count) {
    if (count == spectators_) return;
    spectators_ = count;
    output_.presenceChanged = true;
}

std::optional<Colour> Room::seatOfToken(const std::string& tokenHash) const {
    if (tokenHash.empty()) return std::nullopt;
    for (const SeatRecord& s : state_.seats)
        if (s.taken && !s.left && s.tokenHash == tokenHash) return s.colour;
    return std::nullopt;
}

bool Room::anyoneOnline() const {
    return spectators_ > 0 || std::any_of(state_.seats.begin(), state_.seats.end(),
                                          [](const SeatRecord& s) { return s.online; });
}

void Room::tick(std::int64_t now) {
    for (SeatRecord& seat : state_.seats) {
        // Only a taken seat whose person is offline and whose hold has run out gets past this; a
        // hold ending exactly at now counts as over.
        if (!seat.taken || seat.left || seat.online || seat.covered || seat.heldUntil == 0 ||
            seat.heldUntil > now)
            continue;
        seat.covered = true;
        output_.presenceChanged = true;
        // If it is that person's turn, the computer takes it at once: computerAt = now makes it
        // due in the loop below, without the usual delay.
        if (state_.phase == Phase::Playing && state_.game->position.toRoll == seat.colour &&
            state_.game->by == Actor::Person) {
            state_.game->by = Actor::Computer;
            state_.game->computerAt = now;
        }
    }
    // Bounded: each step moves the match on, and a match has a bounded number of rolls
    // between two waits when the computer's delay is above zero.
    for (int steps = 0; steps < 10000 && state_.phase == Phase::Playing; ++steps) {
        MatchRecord& g = *state_.game;
        if (g.by == Actor::Person) {
            if (g.deadlineAt > now) break;
            g.by = Actor::Computer;  // the deadline passed: the computer plays the rest
            g.computerAt = now;
        }
        if (g.computerAt > now) break;
        if (g.phase == TurnPhase::Roll) {
            doRoll(Actor::Computer, now);
        } else {
            const Colour colour = *g.position.toRoll;
            // Derived from the roll number and the seed, so no generator state has to be saved: a
            // restored room draws the same word for the same roll.
            const std::uint32_t word =
                static_cast<std::uint32_t>(g.rolls * 2654435761u) ^ g.seed[0];
            doMove(computerChoice(levelFor(colour), g.position, g.roll, word), Actor::Computer,
                   now);
        }
    }
}

std::int64_t Room::nextWake() const {
    std::int64_t wake = kNever;
    // These conditions mirror the ones in tick(); keep the two in step, or a hold may end without
    // a wake or cause a wake with nothing to do. kNever comes back when nothing is pending.
    for (const SeatRecord& s : state_.seats)
        if (s.taken && !s.left && !s.online && !s.covered && s.heldUntil > 0)
            wake = std::min(wake, s.heldUntil);
    if (state_.phase == Phase::Playing && state_.game) {
        const MatchRecord& g = *state_.game;
        // g.by picks the time, because deadlineAt keeps its old value after the computer takes
        // over a turn.
        wake = std::min(wake, g.by == Actor::Person ? g.deadlineAt : g.computerAt);
    }
    return wake;
}

// ---- views ----

protocol::RoomInfo Room::info() const {
    protocol::RoomInfo r;
    r.code = state_.code;
    r.phase = state_.phase;
    r.match = state_.match;
    r.host = state_.host;
    r.turnSeconds = state_.turnSeconds;
    r.holdSeconds = state_.holdSeconds;
    r.pathLength = state_.seats.empty() ? 0 : pathLength(state_.seats.front().colour);
    for (const SeatRecord& s : state_.seats) {
        // Name and avatar are filled in for taken seats only, and the token hash is left out of
        // the view.
        protocol::SeatInfo seat{s.colour, s.kind, s.taken, std::nullopt, std::nullopt};
        if (s.taken) {
            seat.name = s.name;
            seat.avatar = s.avatar;
        }
        r.seats.push_back(std::move(seat));
    }
    if (state_.game && state_.phase != Phase::Waiting) r.commitment = state_.game->commitment;
    return r;
}

protocol::Snapshot Room::snapshot(std::int64_t now) const {
    protocol::Snapshot snap{info(), std::nullopt};
    if (state_.phase != Phase::Playing || !state_.game) return snap;
    const MatchRecord& g = *state_.game;
    protocol::Position p;
    for (Colour c : g.position.order)
        p.pieces.push_back({c, g.position.steps[static_cast<std::size_t>(c)]});
    // toRoll is set whenever the phase is Playing, since a decided match goes to Over in the same
    // call.
    p.turn = *g.position.toRoll;
    p.phase = g.phase;
    // Before the roll there is no value or choice to show, so both fields stay unset.
    if (g.phase == TurnPhase::Move) {
        p.roll = g.roll;
        p.movable = g.movable;
    }
    p.rolls = g.rolls;
    p.finished = g.position.finished;
    p.deadline = remaining(g.by == Actor::Person ? g.deadlineAt : g.computerAt, now);
    p.by = g.by;
    snap.position = std::move(p);
    return snap;
}

protocol::Presence Room::presence(std::int64_t now) const {
    protocol::Presence out;
    out.spectators = spectators_;
    for (const SeatRecord& s : state_.seats) {
        protocol::SeatPresence p{s.colour, protocol::SeatState::Empty, std::nullopt};
        // The first test that fits wins. A free person's seat shows as Covered during play,
        // because the computer plays it, and as Empty otherwise. Away means offline with the hold
        // still running, and only then is heldMs given.
        if (s.kind != SeatKind::Person)
            p.state = protocol::SeatState::Computer;
        else if (!s.taken)
            p.state = state_.phase == Phase::Playing ? protocol::SeatState::Covered
                                                     : protocol::SeatState::Empty;
        else if (s.left || s.covered)
            p.state = protocol::SeatState::Covered;
        else if (s.online)
            p.state = protocol::SeatState::Online;
        else {
            p.state = protocol::SeatState::Away;
            p.heldMs = remaining(s.heldUntil, now);
        }
        out.seats.push_back(p);
    }
    return out;
}

std::optional<std::vector<RoomEvent>> Room::eventsAfter(std::uint64_t seq) const {
    // nullopt means the events cannot bridge the gap and the client needs a snapshot; an empty
    // list means it is up to date.
    if (seq > state_.seq) return std::nullopt;
    std::vector<RoomEvent> out;
    if (seq == state_.seq) return out;
    // The oldest kept event must directly follow seq. If the front is 101, seq 100 can be served,
    // but seq 99 cannot, because event 100 is gone.
    if (history_.empty() || history_.front().seq > seq + 1) return std::nullopt;
    for (const RoomEvent& e : history_)
        if (e.seq > seq) out.push_back(e);
    return out;
}

}  // namespace server
