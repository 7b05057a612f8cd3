// The messages of the room protocol (docs/protocol.md, version 1) as plain values: one
// struct per kind, its `kKind` the kind's name on the wire. Server, bots and the game's
// online client all build and read these; encode.h and decode.h turn them into JSON
// text frames and back. Nothing here allocates beyond its strings and vectors, and
// every struct compares with ==.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace protocol {

inline constexpr int kVersion = 1;
inline constexpr std::size_t kMaxClientFrame = 4096;   // bytes of one client frame
inline constexpr std::size_t kMaxServerFrame = 65536;  // what a client accepts
inline constexpr std::uint64_t kMaxSeq = (std::uint64_t{1} << 53) - 1;
inline constexpr int kPieces = 4;
inline constexpr int kEmotes = 8;
inline constexpr int kMaxAvatar = 99;
inline constexpr int kMaxNameLength = 20;  // Unicode code points

// The match's numbering of the colours.
enum class Colour : std::uint8_t { Red = 0, Green = 1, Blue = 2, Yellow = 3 };
inline constexpr int kColourCount = 4;
enum class Level : std::uint8_t { Easy, Normal, Hard };
enum class SeatKind : std::uint8_t { Person, Easy, Normal, Hard };
enum class Phase : std::uint8_t { Waiting, Playing, Over };
enum class TurnPhase : std::uint8_t { Roll, Move };
enum class Actor : std::uint8_t { Person, Computer };
enum class SeatState : std::uint8_t { Online, Away, Covered, Empty, Computer };

enum class ErrorCode : std::uint8_t {
    BadFrame,
    Version,
    HelloFirst,
    BadToken,
    UnknownRoom,
    RoomFull,
    Started,
    Expired,
    InRoom,
    NotInRoom,
    Spectator,
    BadRoom,
    NotHost,
    CannotStart,
    NotYourTurn,
    Stale,
    NotNow,
    IllegalMove,
    TooManyJoins,
    TooManySockets,
    RateLimited,
    Busy,
    ServerError,
};

// ---- client to server ----

struct Hello {
    static constexpr std::string_view kKind = "hello";
    int v = kVersion;
    std::optional<std::string> token;
    bool operator==(const Hello&) const = default;
};

struct ComputerSeat {
    Colour colour = Colour::Red;
    Level level = Level::Normal;
    bool operator==(const ComputerSeat&) const = default;
};

struct Create {
    static constexpr std::string_view kKind = "create";
    std::vector<Colour> colours;         // 2-4, no repeats
    std::vector<ComputerSeat> computer;  // at most one per colour, each in `colours`
    std::string name;
    int avatar = 0;
    int turnSeconds = 30;  // 10-120
    int holdSeconds = 60;  // 15-300
    bool operator==(const Create&) const = default;
};

struct Join {
    static constexpr std::string_view kKind = "join";
    std::string code;  // upper case once decoded
    std::string name;
    int avatar = 0;
    bool operator==(const Join&) const = default;
};

struct Watch {
    static constexpr std::string_view kKind = "watch";
    std::string code;
    bool operator==(const Watch&) const = default;
};

struct Start {
    static constexpr std::string_view kKind = "start";
    bool operator==(const Start&) const = default;
};

struct Roll {
    static constexpr std::string_view kKind = "roll";
    bool operator==(const Roll&) const = default;
};

struct Move {
    static constexpr std::string_view kKind = "move";
    int piece = 0;
    bool operator==(const Move&) const = default;
};

struct Emote {
    static constexpr std::string_view kKind = "emote";
    int emote = 0;
    bool operator==(const Emote&) const = default;
};

struct Leave {
    static constexpr std::string_view kKind = "leave";
    bool operator==(const Leave&) const = default;
};

struct Ping {
    static constexpr std::string_view kKind = "ping";
    std::optional<std::uint64_t> id;
    bool operator==(const Ping&) const = default;
};

using ClientBody = std::variant<Hello, Create, Join, Watch, Start, Roll, Move, Emote, Leave, Ping>;

struct ClientMessage {
    std::uint64_t seq = 0;  // the latest event the client has seen
    ClientBody body;
    bool operator==(const ClientMessage&) const = default;
};

// ---- server to client ----

struct Welcome {
    static constexpr std::string_view kKind = "welcome";
    std::string code;
    std::optional<Colour> seat;
    std::optional<std::string> token;
    bool spectator = false;
    bool operator==(const Welcome&) const = default;
};

struct SeatInfo {
    Colour colour = Colour::Red;
    SeatKind kind = SeatKind::Person;
    bool taken = false;
    std::optional<std::string> name;
    std::optional<int> avatar;
    bool operator==(const SeatInfo&) const = default;
};

// A room's settings and seats: the body of `lobby` and the `room` of `snapshot`.
struct RoomInfo {
    std::string code;
    Phase phase = Phase::Waiting;
    int match = 1;
    Colour host = Colour::Red;
    int turnSeconds = 30;
    int holdSeconds = 60;
    int pathLength = 0;
    std::vector<SeatInfo> seats;  // in turn order
    std::optional<std::string> commitment;
    bool operator==(const RoomInfo&) const = default;
};

struct Lobby {
    static constexpr std::string_view kKind = "lobby";
    RoomInfo room;
    bool operator==(const Lobby&) const = default;
};

struct ColourPieces {
    Colour colour = Colour::Red;
    std::array<int, kPieces> steps{};
    bool operator==(const ColourPieces&) const = default;
};

struct Position {
    std::vector<ColourPieces> pieces;  // the colours in play
    Colour turn = Colour::Red;
    TurnPhase phase = TurnPhase::Roll;
    std::optional<int> roll;
    std::vector<int> movable;
    std::uint64_t rolls = 0;
    std::vector<Colour> finished;
    std::int64_t deadline = 0;
    Actor by = Actor::Person;  // who plays the turn
    bool operator==(const Position&) const = default;
};

struct Snapshot {
    static constexpr std::string_view kKind = "snapshot";
    RoomInfo room;
    std::optional<Position> position;  // while a match is played
    bool operator==(const Snapshot&) const = default;
};

struct Rolled {
    static constexpr std::string_view kKind = "rolled";
    Colour colour = Colour::Red;
    int value = 1;
    std::uint64_t roll = 1;
    std::vector<int> movable;
    std::optional<std::int64_t> deadline;
    bool operator==(const Rolled&) const = default;
};

struct Capture {
    Colour colour = Colour::Red;
    int piece = 0;
    bool operator==(const Capture&) const = default;
};

struct Moved {
    static constexpr std::string_view kKind = "moved";
    Colour colour = Colour::Red;
    int piece = 0;
    int from = 0;
    int to = 0;
    std::vector<Capture> captured;
    bool house = false;
    bool again = false;
    Actor by = Actor::Person;
    bool operator==(const Moved&) const = default;
};

struct Turn {
    static constexpr std::string_view kKind = "turn";
    Colour colour = Colour::Red;
    std::int64_t deadline = 0;
    Actor by = Actor::Person;
    bool operator==(const Turn&) const = default;
};

struct Over {
    static constexpr std::string_view kKind = "over";
    std::vector<Colour> order;
    std::string commitment;
    std::string seed;
    std::vector<int> rolls;
    bool operator==(const Over&) const = default;
};

struct SeatPresence {
    Colour colour = Colour::Red;
    SeatState state = SeatState::Empty;
    std::optional<std::int64_t> heldMs;
    bool operator==(const SeatPresence&) const = default;
};

struct Presence {
    static constexpr std::string_view kKind = "presence";
    std::vector<SeatPresence> seats;
    int spectators = 0;
    bool operator==(const Presence&) const = default;
};

struct EmoteShown {
    static constexpr std::string_view kKind = "emote";
    Colour colour = Colour::Red;
    int emote = 0;
    bool operator==(const EmoteShown&) const = default;
};

struct Error {
    static constexpr std::string_view kKind = "error";
    ErrorCode code = ErrorCode::BadFrame;
    std::optional<std::string> detail;
    std::optional<std::string> refused;  // the kind of the message refused
    bool operator==(const Error&) const = default;
};

struct Pong {
    static constexpr std::string_view kKind = "pong";
    std::optional<std::uint64_t> id;
    bool operator==(const Pong&) const = default;
};

struct Redirect {
    static constexpr std::string_view kKind = "redirect";
    std::string url;
    bool operator==(const Redirect&) const = default;
};

using ServerBody = std::variant<Welcome, Lobby, Snapshot, Rolled, Moved, Turn, Over, Presence,
                                EmoteShown, Error, Pong, Redirect>;

struct ServerMessage {
    std::uint64_t seq = 0;  // an event's number, or the room's latest event
    ServerBody body;
    bool operator==(const ServerMessage&) const = default;
};

// Whether a server message is a numbered event (lobby, rolled, moved, turn, over).
bool isEvent(const ServerBody& body);

}  // namespace protocol
