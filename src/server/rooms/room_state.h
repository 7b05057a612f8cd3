// A room as data: its settings, seats and match, everything that a restart restores
// (room_state_json.h writes and reads it). The fields marked "not stored" are about the
// links of this process and start afresh after a restart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dice_proof/dice.h"
#include "protocol/messages.h"
#include "server/rooms/match_rules.h"

namespace server {

struct SeatRecord {
    Colour colour = Colour::Red;
    protocol::SeatKind kind = protocol::SeatKind::Person;
    bool taken = false;     // a person sits here
    std::string name;       // when taken
    int avatar = 0;         // when taken
    std::string tokenHash;  // hex SHA-256 of the seat's token; empty when none is valid
    bool left = false;      // its person left during the match: the computer plays it

    // Not stored.
    bool online = false;
    std::int64_t heldUntil = 0;  // while away: when the computer takes the seat over
    bool covered = false;        // the computer plays for its absent person
    bool operator==(const SeatRecord&) const = default;
};

struct MatchRecord {
    MatchPosition position;
    protocol::TurnPhase phase = protocol::TurnPhase::Roll;
    int roll = 0;  // the roll to move with, in the move phase
    std::vector<int> movable;
    std::uint64_t rolls = 0;  // rolls so far
    dice_proof::Seed seed{};
    std::string commitment;
    protocol::Actor by = protocol::Actor::Person;  // who plays this turn
    std::int64_t deadlineAt = 0;                   // wall-clock ms: a person's time to act
    std::int64_t computerAt = 0;                   // wall-clock ms: when the computer acts
    bool operator==(const MatchRecord&) const = default;
};

struct RoomState {
    std::string code;
    std::vector<SeatRecord> seats;  // turn order
    Colour host = Colour::Red;
    protocol::Phase phase = protocol::Phase::Waiting;
    int match = 1;
    int turnSeconds = 30;
    int holdSeconds = 60;
    std::uint64_t seq = 0;            // the latest event's number
    std::optional<MatchRecord> game;  // while playing and once over
    bool operator==(const RoomState&) const = default;
};

}  // namespace server
