// What this client knows of its room: the seat it holds, the room's settings and seats,
// the position as the server's events left it, who is there, and the dice of the last
// finished match checked. Built only from the server's messages (the client decides
// nothing); the events it has applied are numbered, so one seen twice (a resume that
// replays) changes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/messages.h"

namespace online {

// The dice of a finished match, checked against the commitment seen at its start.
struct DiceVerdict {
    bool verified = false;
    std::size_t rolls = 0;
    std::string sentence;  // "all N rolls verified against the revealed seed", or what failed
};

class RoomView {
  public:
    // What applying a message did.
    enum class Applied {
        New,   // an event not seen before, or a message that is not an event
        Seen,  // an event already applied: nothing changed
        Gap,   // an event after a missing one: nothing changed; the client must resume
    };

    Applied apply(const protocol::ServerMessage& m, double now);

    // The latest event applied (0 before any).
    std::uint64_t lastEvent() const { return lastEvent_; }
    // A resumed client knows the events up to `seq` (kept across a restart).
    void assumeSeen(std::uint64_t seq) { lastEvent_ = seq; }

    const std::string& code() const { return code_; }
    std::optional<protocol::Colour> seat() const { return seat_; }
    bool spectator() const { return spectator_; }
    const std::optional<std::string>& token() const { return token_; }
    // The room's settings and seats (empty code before the first lobby or snapshot).
    const protocol::RoomInfo& room() const { return room_; }
    bool inRoom() const { return !room_.code.empty(); }
    // The position while a match is played or after it ended (nullopt in the lobby).
    const std::optional<protocol::Position>& position() const { return position_; }
    // The game-clock time at which the turn's or the move's deadline passes.
    double deadlineAt() const { return deadlineAt_; }
    const protocol::Presence& presence() const { return presence_; }
    // The last match's end: finishing order and the dice check.
    const std::optional<protocol::Over>& over() const { return over_; }
    const std::optional<DiceVerdict>& dice() const { return dice_; }
    // The moves of this match as the server's events gave them, with their numbers (a
    // snapshot skips those it stands for).
    struct MoveSeen {
        std::uint64_t seq = 0;
        protocol::Moved move;
    };
    const std::vector<MoveSeen>& movesSeen() const { return movesSeen_; }
    // The game-clock time the last presence came (an away seat's hold counts from it).
    double presenceAt() const { return presenceAt_; }
    // Whether this client may roll now, or move `piece`.
    bool mayRoll() const;
    bool mayMove(int piece) const;
    // The presence of one colour (Empty when the server has not said).
    protocol::SeatState stateOf(protocol::Colour c) const;
    std::optional<std::int64_t> heldMsOf(protocol::Colour c) const;
    // Whether this client's seat is the host's.
    bool host() const { return seat_ && inRoom() && *seat_ == room_.host; }

  private:
    void applyEvent(const protocol::ServerBody& body, double now);
    void finishMatch(const protocol::Over& o);
    int& stepsOf(protocol::Colour c, int piece);

    std::uint64_t lastEvent_ = 0;
    std::string code_;
    std::optional<protocol::Colour> seat_;
    bool spectator_ = false;
    std::optional<std::string> token_;
    protocol::RoomInfo room_;
    std::optional<protocol::Position> position_;
    double deadlineAt_ = 0;
    protocol::Presence presence_;
    std::optional<protocol::Over> over_;
    std::optional<DiceVerdict> dice_;
    // The rolls seen during this match, by their number, to check against the seed.
    std::vector<std::pair<std::uint64_t, int>> seenRolls_;
    std::vector<MoveSeen> movesSeen_;
    double presenceAt_ = 0;
    std::string commitmentSeen_;
};

}  // namespace online
