// A client's view of one seat, kept from the server's messages alone, as the bots of the
// tests and of the load test keep it: the room's last event, the board, whose turn it
// is and what may move, and a check of everything the server sent (no event missed,
// repeated or out of order; every roll the seed's). next() says what the seat's player
// does now (roll, then a legal move), if anything.
//
// Plain data; one per simulated client, on any one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "protocol/messages.h"

namespace server::bots {

struct BotChecks {
    std::uint64_t events = 0;      // events applied
    std::uint64_t gaps = 0;        // an event came after a missing one
    std::uint64_t duplicates = 0;  // an event came again or out of order
    std::uint64_t diceFailures = 0;
    std::uint64_t matchesOver = 0;
    std::uint64_t matchesVerified = 0;
    std::vector<std::string> problems;  // the first few, in words
};

class BotSeat {
  public:
    explicit BotSeat(std::uint32_t seed = 1) : rng_(seed) {}

    // Takes one message from the server. Returns false (and notes a problem) on a gap:
    // the caller then resumes (hello with token() and lastSeq()).
    bool onMessage(const protocol::ServerMessage& message);

    // What the player sends now, with `seq` filled in; nullopt when it waits. The same
    // action is not proposed twice for one event.
    std::optional<protocol::ClientMessage> next();

    // After a new link: nothing is proposed until the server has caught the seat up
    // (welcome, the missed events or a snapshot, then presence); then an action sent on
    // the old link, which may have been lost with it, is proposed again. The server
    // refuses it as stale if it had been taken.
    void linkRenewed() { resuming_ = true; }
    bool resuming() const { return resuming_; }
    // True once after a renewed link's catch-up ended: the caller acts at once.
    bool takeResumed() { return std::exchange(resumed_, false); }

    const std::optional<std::string>& token() const { return token_; }
    const std::string& code() const { return code_; }
    std::optional<protocol::Colour> seat() const { return seat_; }
    std::uint64_t lastSeq() const { return lastSeq_; }
    bool over() const { return phase_ == protocol::Phase::Over; }
    bool playing() const { return phase_ == protocol::Phase::Playing; }
    const BotChecks& checks() const { return checks_; }
    const std::optional<protocol::Over>& lastOver() const { return lastOver_; }
    // The last error the server answered with.
    const std::optional<protocol::Error>& lastError() const { return lastError_; }

  private:
    void apply(const protocol::ServerBody& body);
    void problem(std::string what);

    std::mt19937 rng_;
    std::optional<std::string> token_;
    std::string code_;
    std::optional<protocol::Colour> seat_;
    std::uint64_t lastSeq_ = 0;
    protocol::Phase phase_ = protocol::Phase::Waiting;
    std::optional<std::string> commitment_;
    std::optional<protocol::Colour> turn_;
    protocol::Actor turnBy_ = protocol::Actor::Person;
    protocol::TurnPhase turnPhase_ = protocol::TurnPhase::Roll;
    std::vector<int> movable_;
    std::vector<std::pair<std::uint64_t, int>> seenRolls_;  // (number, value)
    std::uint64_t actedAt_ = UINT64_MAX;                    // the event last acted on
    bool resuming_ = false;
    bool resumed_ = false;
    std::optional<protocol::Over> lastOver_;
    std::optional<protocol::Error> lastError_;
    BotChecks checks_;
};

}  // namespace server::bots
