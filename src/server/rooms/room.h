// One room: its seats, its match and the numbered events they make. The room decides
// every roll (from the match's seed) and move; a person's action is checked against
// the latest event (`seq`), the turn and the roll, and refused with a reason that
// changes nothing. Time comes in as wall-clock milliseconds (`now`) so that deadlines
// survive a restart; tick(now) plays what is due (a computer's step, a deadline, a
// held seat's end) and nextWake() says when the next thing is due.
//
// Not thread-safe: one room is used from one thread (the server's event loop). Events
// are handed out by takeOutput() in order; the caller stores them before sending them.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "protocol/messages.h"
#include "server/rooms/room_state.h"

namespace server {

inline constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

struct RoomTiming {
    std::int64_t computerDelayMs = 700;  // the computer's think time, each roll and move
};

// A numbered event, encoded once for every receiver.
struct RoomEvent {
    std::uint64_t seq = 0;
    std::shared_ptr<const std::string> text;
};

struct Refusal {
    protocol::ErrorCode code;
    std::string detail;
};

// What the room produced since the last takeOutput(), in order.
struct RoomOutput {
    std::vector<RoomEvent> events;
    bool presenceChanged = false;
    std::vector<protocol::EmoteShown> emotes;
    bool empty() const { return events.empty() && !presenceChanged && emotes.empty(); }
};

class Room {
  public:
    static constexpr std::size_t kHistory = 64;  // events kept for resuming links

    // A new room from a create message: its creator in the first seat the computer does
    // not play, with the token's hash. The caller checked the message's colours.
    static Room create(const std::string& code, const protocol::Create& request,
                       const std::string& creatorTokenHash, const RoomTiming& timing);
    // A room restored from the store, with the history the store kept; every seat is
    // away from `now` on.
    static Room restore(RoomState state, std::vector<RoomEvent> history, std::int64_t now,
                        const RoomTiming& timing);

    const RoomState& state() const { return state_; }
    const std::string& code() const { return state_.code; }
    std::uint64_t seq() const { return state_.seq; }

    // Actions of a seat. Each returns the refusal, or nullopt once done.
    std::optional<Refusal> join(const std::string& name, int avatar, const std::string& tokenHash,
                                Colour& seat);
    std::optional<Refusal> start(Colour by, const dice_proof::Seed& seed, std::int64_t now);
    std::optional<Refusal> roll(Colour by, std::uint64_t seq, std::int64_t now);
    std::optional<Refusal> move(Colour by, std::uint64_t seq, int piece, std::int64_t now);
    std::optional<Refusal> emote(Colour by, int emote);
    void leave(Colour by, std::int64_t now);

    // Links: a seat's person connected or gone; how many watch.
    void setOnline(Colour seat, bool online, std::int64_t now);
    void setSpectators(int count);
    // The seat a token's hash holds (and that its person has not left).
    std::optional<Colour> seatOfToken(const std::string& tokenHash) const;
    bool anyoneOnline() const;

    void tick(std::int64_t now);
    std::int64_t nextWake() const;

    protocol::RoomInfo info() const;
    protocol::Snapshot snapshot(std::int64_t now) const;
    protocol::Presence presence(std::int64_t now) const;
    // The events after `seq`, when the history still holds them all.
    std::optional<std::vector<RoomEvent>> eventsAfter(std::uint64_t seq) const;

    RoomOutput takeOutput();

  private:
    Room(RoomState state, const RoomTiming& timing) : state_(std::move(state)), timing_(timing) {}

    SeatRecord* seatOf(Colour c);
    const SeatRecord* seatOf(Colour c) const;
    std::optional<Refusal> checkTurn(Colour by, std::uint64_t seq) const;
    void emit(protocol::ServerBody body);
    void emitLobby();
    void beginTurn(std::int64_t now);
    void doRoll(protocol::Actor by, std::int64_t now);
    void doMove(int piece, protocol::Actor by, std::int64_t now);
    void finishMatch();
    bool computerPlays(Colour c) const;
    protocol::Level levelFor(Colour c) const;
    std::int64_t remaining(std::int64_t at, std::int64_t now) const;

    RoomState state_;
    RoomTiming timing_;
    int spectators_ = 0;
    std::deque<RoomEvent> history_;
    RoomOutput output_;
};

}  // namespace server
