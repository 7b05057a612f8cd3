/*
 * Translates the protocol's enumerations to their wire words and back. A word's position in its
 * table is the enumerator's numeric value, so tokenOf is a range-checked index and parseToken a
 * linear search whose index is cast back. Error codes keep word and sentence side by side in one
 * table, from which a plain word table is derived so that they can share the same two helpers. The
 * tables are compile-time constants, so the views handed out stay valid for the whole run.
 */
#include "protocol/names.h"

#include <array>
#include <cstddef>
#include <utility>

namespace protocol {
namespace {

// Each table must list its words in the order messages.h declares the enumerators. Swapping two
// entries would still compile but would change the meaning of frames in both directions.
constexpr std::array kColourWords{"red", "green", "blue", "yellow"};
constexpr std::array kLevelWords{"easy", "normal", "hard"};
constexpr std::array kSeatKindWords{"person", "easy", "normal", "hard"};
constexpr std::array kPhaseWords{"waiting", "playing", "over"};
constexpr std::array kTurnPhaseWords{"roll", "move"};
constexpr std::array kActorWords{"person", "computer"};
constexpr std::array kSeatStateWords{"online", "away", "covered", "empty", "computer"};

struct ErrorWords {
    const char* code;
    const char* sentence;
};
// In the order of ErrorCode.
constexpr std::array<ErrorWords, 23> kErrors{{
    {"bad-frame", "That message could not be read."},
    {"version", "This server speaks protocol version 1. Please update the game."},
    {"hello-first", "The first message must be hello."},
    {"bad-token", "That seat is not yours any more. Join the room again."},
    {"unknown-room", "There is no room with that code."},
    {"room-full", "That room is full."},
    {"started", "That room's match has already started."},
    {"expired", "That room has expired."},
    {"in-room", "You are already in a room. Leave it first."},
    {"not-in-room", "Join a room first."},
    {"spectator", "Spectators cannot play."},
    {"bad-room", "Those room settings are not possible."},
    {"not-host", "Only the host can start the match."},
    {"cannot-start", "The match is already being played."},
    {"not-your-turn", "It is not your turn."},
    {"stale", "The board has changed since. Look again."},
    {"not-now", "That is not possible at this point of the turn."},
    {"illegal-move", "That piece cannot move with this roll."},
    {"too-many-joins", "Too many failed joins from your address. Wait a minute."},
    {"too-many-sockets", "Too many connections from your address."},
    {"rate-limited", "Too many messages. Slow down."},
    {"busy", "The server is full. Try again later."},
    {"server-error", "The server could not do that. Try again."},
}};
// Catches a code added without its row, or a row without its code, as long as ServerError stays
// the last enumerator. It compares counts only, so the order of rows still has to be kept by hand.
static_assert(kErrors.size() == static_cast<std::size_t>(ErrorCode::ServerError) + 1);

// Copies out the code column at compile time, because word() and find() take a flat array of
// strings and not ErrorWords rows.
constexpr std::array<const char*, kErrors.size()> kErrorWords = [] {
    std::array<const char*, kErrors.size()> out{};
    for (std::size_t i = 0; i < kErrors.size(); ++i) out[i] = kErrors[i].code;
    return out;
}();

template <class E, std::size_t N>
std::string_view word(const std::array<const char*, N>& table, E value) {
    // The enumerations are unsigned bytes, so the index cannot be negative and one upper bound is
    // enough. A value cast from a number outside the enumeration gives "?" instead of a read past
    // the table.
    const auto i = static_cast<std::size_t>(value);
    return i < N ? table[i] : "?";
}

template <class E, std::size_t N>
std::optional<E> find(const std::array<const char*, N>& table, std::string_view w) {
    // The comparison is exact and case-sensitive: "blue" matches at index 2 and becomes
    // Colour::Blue, while "Blue" or an empty word runs through the table and gives nullopt.
    for (std::size_t i = 0; i < N; ++i)
        if (w == table[i]) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace

std::string_view tokenOf(Colour c) {
    return word(kColourWords, c);
}
std::string_view tokenOf(Level l) {
    return word(kLevelWords, l);
}
std::string_view tokenOf(SeatKind k) {
    return word(kSeatKindWords, k);
}
std::string_view tokenOf(Phase p) {
    return word(kPhaseWords, p);
}
std::string_view tokenOf(TurnPhase p) {
    return word(kTurnPhaseWords, p);
}
std::string_view tokenOf(Actor a) {
    return word(kActorWords, a);
}
std::string_view tokenOf(SeatState s) {
    return word(kSeatStateWords, s);
}
std::string_view tokenOf(ErrorCode e) {
    return word(kErrorWords, e);
}

std::string_view sentenceOf(ErrorCode e) {
    const auto i = static_cast<std::size_t>(e);
    return i < kErrors.size() ? kErrors[i].sentence : "?";
}

// E appears only in the return type, so callers must name it, as in parseToken<Colour>(w). The
// general template has no body in names.h, so a new enumeration needs a specialisation declared
// there and defined here.
template <>
std::optional<Colour> parseToken<Colour>(std::string_view w) {
    return find<Colour>(kColourWords, w);
}
template <>
std::optional<Level> parseToken<Level>(std::string_view w) {
    return find<Level>(kLevelWords, w);
}
template <>
std::optional<SeatKind> parseToken<SeatKind>(std::string_view w) {
    return find<SeatKind>(kSeatKindWords, w);
}
template <>
std::optional<Phase> parseToken<Phase>(std::string_view w) {
    return find<Phase>(kPhaseWords, w);
}
template <>
std::optional<TurnPhase> parseToken<TurnPhase>(std::string_view w) {
    return find<TurnPhase>(kTurnPhaseWords, w);
}
template <>
std::optional<Actor> parseToken<Actor>(std::string_view w) {
    return find<Actor>(kActorWords, w);
}
template <>
std::optional<SeatState> parseToken<SeatState>(std::string_view w) {
    return find<SeatState>(kSeatStateWords, w);
}
template <>
std::optional<ErrorCode> parseToken<ErrorCode>(std::string_view w) {
    return find<ErrorCode>(kErrorWords, w);
}

// Works because SeatKind is Person followed by the levels in Level's own order: Level::Normal is 1
// and SeatKind::Normal is 2. A new level must go into both enumerations at matching places.
SeatKind seatKindOf(Level l) {
    return static_cast<SeatKind>(static_cast<int>(l) + 1);
}

std::optional<Level> levelOf(SeatKind k) {
    // Person has to leave first, as it is 0 and the subtraction below would give -1, which is no
    // level.
    if (k == SeatKind::Person) return std::nullopt;
    return static_cast<Level>(static_cast<int>(k) - 1);
}

}  // namespace protocol
