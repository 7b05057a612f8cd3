/*
 * Turns one text frame into a typed message, or into a reason for refusing it. The frame passes a
 * size limit and a strict parse, then its `t` picks a row from the table of its direction, and
 * that row's reader fills the body through a Fields object. The checking helpers throw
 * DecodeFailure as soon as a value is wrong, and decodeWith catches it and keeps the text as the
 * error. Fields remembers the names the readers asked for, so its finish() must run after them to
 * refuse what is left over.
 */
#include "protocol/decode.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "protocol/internal/field_reader.h"
#include "protocol/internal/strict_json.h"

namespace protocol {
namespace {

using nlohmann::json;
using namespace protocol::internal;

// A snapshot reaches this limit: the message, its `position`, the `pieces` in it and one colour's
// list are four containers inside each other. A body that nests deeper needs a higher limit.
constexpr std::size_t kMaxDepth = 4;
// The integer readers take signed bounds, so the sequence limit is converted once here.
constexpr std::int64_t kMaxSeqValue = static_cast<std::int64_t>(kMaxSeq);
// One day, 86,400,000 ms, the upper bound of deadlines and held times.
constexpr std::int64_t kMaxMs = 24LL * 3600 * 1000;
constexpr std::size_t kMaxRolls = 100000;

// Reads colours in list order; the caller has already checked that `list` is an array and how long
// it may be. With `distinct`, a colour is compared with those before it, so for two equal entries
// in `colours` the error points to the second, colours[1].
std::vector<Colour> colourList(const json& list, const std::string& where, bool distinct) {
    std::vector<Colour> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto at = where + "[" + std::to_string(i) + "]";
        const Colour c = tokenValue<Colour>(list[i], at);
        if (distinct && std::find(out.begin(), out.end(), c) != out.end())
            failAt(at, "names a colour twice");
        out.push_back(c);
    }
    return out;
}

// Like colourList, this needs a checked array. Piece numbers run from 0 to kPieces - 1, and a
// repeat is reported against the whole list, not one entry.
std::vector<int> pieceList(const json& list, const std::string& where) {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int p = static_cast<int>(
            integerValue(list[i], where + "[" + std::to_string(i) + "]", 0, kPieces - 1));
        if (std::find(out.begin(), out.end(), p) != out.end()) failAt(where, "names a piece twice");
        out.push_back(p);
    }
    return out;
}

// Absent gives nullopt, while a present value must pass `check`; null does not count as absent,
// since maybe() refuses it. The checks share one signature so that any of them can be passed here.
std::optional<std::string> optionalText(Fields& f, std::string_view name,
                                        std::string (*check)(const json&, std::string_view)) {
    const json* v = f.maybe(name);
    if (!v) return std::nullopt;
    return check(*v, f.where(name));
}

// 32 hexadecimal digits of 4 bits each make 128 bits.
std::string token128(const json& v, std::string_view where) {
    return hexValue(v, where, 32);
}
std::string hex256(const json& v, std::string_view where) {
    return hexValue(v, where, 64);
}
// The limit counts bytes, not characters: 512 bytes pass and 513 fail, so text outside ASCII
// reaches it with fewer characters.
std::string anyText(const json& v, std::string_view where) {
    const std::string& s = stringValue(v, where);
    if (s.size() > 512) failAt(where, "is longer than 512 bytes");
    return s;
}

// ---- client kinds ----

ClientBody readHello(Fields& f) {
    // A `v` within the range is stored as it is; this reader does not compare it with a supported
    // version.
    Hello m;
    m.v = static_cast<int>(f.integer("v", 0, 1000000));
    m.token = optionalText(f, "token", token128);
    return m;
}

ClientBody readCreate(Fields& f) {
    Create m;
    // Must be read before `computer`, whose seats are checked against this list.
    m.colours = colourList(f.array("colours", 2, kColourCount), f.where("colours"), true);
    if (const json* computer = f.maybe("computer")) {
        Fields seats(*computer, f.where("computer"));
        // Asking for each of the four words marks them as read, so seats.finish() refuses other
        // keys. The computer seats come out in this fixed order, whatever order the frame had.
        for (Colour c : {Colour::Red, Colour::Green, Colour::Blue, Colour::Yellow}) {
            const auto word = std::string(tokenOf(c));
            if (seats.maybe(word)) {
                if (std::find(m.colours.begin(), m.colours.end(), c) == m.colours.end())
                    failAt(seats.where(word), "is not one of the colours in play");
                m.computer.push_back({c, seats.token<Level>(word)});
            }
        }
        seats.finish();
    }
    m.name = nameValue(f.need("name"), f.where("name"));
    m.avatar = static_cast<int>(f.integer("avatar", 0, kMaxAvatar));
    // The defaults, 30 and 60 seconds, stand in for a missing field alone; a value out of range is
    // refused, not replaced.
    m.turnSeconds = static_cast<int>(f.optionalInteger("turnSeconds", 10, 120).value_or(30));
    m.holdSeconds = static_cast<int>(f.optionalInteger("holdSeconds", 15, 300).value_or(60));
    return m;
}

ClientBody readJoin(Fields& f) {
    Join m;
    // codeValue returns the code in upper case, so a code typed in small letters gives the same
    // Join.
    m.code = codeValue(f.need("code"), f.where("code"));
    m.name = nameValue(f.need("name"), f.where("name"));
    m.avatar = static_cast<int>(f.integer("avatar", 0, kMaxAvatar));
    return m;
}

ClientBody readWatch(Fields& f) {
    return Watch{codeValue(f.need("code"), f.where("code"))};
}
// Reads nothing, so finish() in decodeWith refuses a frame that has more than `t` and `seq`.
ClientBody readStart(Fields&) {
    return Start{};
}
ClientBody readRoll(Fields&) {
    return Roll{};
}
ClientBody readMove(Fields& f) {
    return Move{static_cast<int>(f.integer("piece", 0, kPieces - 1))};
}
ClientBody readEmote(Fields& f) {
    return Emote{static_cast<int>(f.integer("emote", 0, kEmotes - 1))};
}
ClientBody readLeave(Fields&) {
    return Leave{};
}
ClientBody readPing(Fields& f) {
    Ping m;
    // A ping without an id is valid and leaves m.id as it was built.
    if (auto id = f.optionalInteger("id", 0, kMaxSeqValue)) m.id = static_cast<std::uint64_t>(*id);
    return m;
}

// ---- server kinds ----

RoomInfo readRoom(Fields& f) {
    // Shared by the lobby message, where these fields lie beside `t` and `seq`, and the snapshot,
    // where they lie under `room`. For that reason it does not call f.finish(): the caller does
    // so, once all fields of that object are read.
    RoomInfo r;
    r.code = codeValue(f.need("code"), f.where("code"));
    r.phase = f.token<Phase>("phase");
    r.match = static_cast<int>(f.integer("match", 1, 1000000));
    r.host = f.token<Colour>("host");
    r.turnSeconds = static_cast<int>(f.integer("turnSeconds", 10, 120));
    r.holdSeconds = static_cast<int>(f.integer("holdSeconds", 15, 300));
    r.pathLength = static_cast<int>(f.integer("pathLength", 1, 255));
    const json& seats = f.array("seats", 2, kColourCount);
    for (std::size_t i = 0; i < seats.size(); ++i) {
        // Each seat is an object with its own record of names read, so it needs its own finish();
        // the one of the message does not look inside it.
        Fields s(seats[i], f.where("seats") + "[" + std::to_string(i) + "]");
        SeatInfo seat;
        seat.colour = s.token<Colour>("colour");
        // r.seats holds just the seats before this one, because the seat is added at the end of
        // the loop.
        for (const SeatInfo& other : r.seats)
            if (other.colour == seat.colour) failAt(s.where("colour"), "names a colour twice");
        seat.kind = s.token<SeatKind>("kind");
        seat.taken = s.boolean("taken");
        seat.name = optionalText(s, "name", nameValue);
        if (auto a = s.optionalInteger("avatar", 0, kMaxAvatar)) seat.avatar = static_cast<int>(*a);
        s.finish();
        r.seats.push_back(std::move(seat));
    }
    r.commitment = optionalText(f, "commitment", hex256);
    return r;
}

ServerBody readWelcome(Fields& f) {
    Welcome m;
    m.code = codeValue(f.need("code"), f.where("code"));
    // Without `seat` the field stays unset; a word that is no colour is still refused.
    if (const json* seat = f.maybe("seat")) m.seat = tokenValue<Colour>(*seat, f.where("seat"));
    m.token = optionalText(f, "token", token128);
    m.spectator = f.boolean("spectator");
    return m;
}

ServerBody readLobby(Fields& f) {
    return Lobby{readRoom(f)};
}

Position readPosition(Fields& f) {
    Position p;
    Fields pieces(f.need("pieces"), f.where("pieces"));
    // Colours are gathered in this order, not the frame's, and one that is absent is skipped. The
    // list length is checked before the inner loop indexes it.
    for (Colour c : {Colour::Red, Colour::Green, Colour::Blue, Colour::Yellow}) {
        const auto word = std::string(tokenOf(c));
        const json* list = pieces.maybe(word);
        if (!list) continue;
        const auto at = pieces.where(word);
        if (!list->is_array() || list->size() != kPieces) failAt(at, "must be a list of 4 steps");
        ColourPieces cp{c, {}};
        for (std::size_t i = 0; i < kPieces; ++i)
            cp.steps[i] = static_cast<int>(
                integerValue((*list)[i], at + "[" + std::to_string(i) + "]", 0, 255));
        p.pieces.push_back(cp);
    }
    pieces.finish();
    // The lower bound alone needs a test: four words are looked up and finish() has refused other
    // keys, so there are never more than 4.
    if (p.pieces.size() < 2) failAt(f.where("pieces"), "must hold 2 to 4 colours");
    p.turn = f.token<Colour>("turn");
    p.phase = f.token<TurnPhase>("phase");
    if (auto roll = f.optionalInteger("roll", 1, 6)) p.roll = static_cast<int>(*roll);
    // Left out and empty both give an empty p.movable, which matches the encoder leaving an empty
    // list out.
    if (const json* movable = f.maybe("movable")) {
        if (!movable->is_array() || movable->size() > kPieces)
            failAt(f.where("movable"), "must be a list of at most 4 pieces");
        p.movable = pieceList(*movable, f.where("movable"));
    }
    p.rolls = static_cast<std::uint64_t>(f.integer("rolls", 0, kMaxSeqValue));
    p.finished = colourList(f.array("finished", 0, kColourCount), f.where("finished"), true);
    p.deadline = f.integer("deadline", 0, kMaxMs);
    p.by = f.token<Actor>("by");
    return p;
}

ServerBody readSnapshot(Fields& f) {
    Snapshot m;
    // The nested path is written in full because `f` is the message itself, whose path is empty;
    // an error then reads like room.code.
    Fields room(f.need("room"), "room");
    m.room = readRoom(room);
    room.finish();
    // A room can come without a position; m.position then stays unset.
    if (const json* position = f.maybe("position")) {
        Fields pos(*position, "position");
        m.position = readPosition(pos);
        pos.finish();
    }
    return m;
}

ServerBody readRolled(Fields& f) {
    Rolled m;
    m.colour = f.token<Colour>("colour");
    m.value = static_cast<int>(f.integer("value", 1, 6));
    m.roll = static_cast<std::uint64_t>(f.integer("roll", 1, kMaxSeqValue));
    // Unlike in a position, `movable` is required here, and an empty list says that no piece can
    // move.
    m.movable = pieceList(f.array("movable", 0, kPieces), f.where("movable"));
    m.deadline = f.optionalInteger("deadline", 0, kMaxMs);
    return m;
}

ServerBody readMoved(Fields& f) {
    Moved m;
    m.colour = f.token<Colour>("colour");
    m.piece = static_cast<int>(f.integer("piece", 0, kPieces - 1));
    m.from = static_cast<int>(f.integer("from", 0, 255));
    m.to = static_cast<int>(f.integer("to", 0, 255));
    // The bound is all the pieces of the other colours: with 4 pieces and 4 colours, 4 * 3 = 12.
    const json& captured = f.array("captured", 0, kPieces * (kColourCount - 1));
    for (std::size_t i = 0; i < captured.size(); ++i) {
        Fields c(captured[i], f.where("captured") + "[" + std::to_string(i) + "]");
        // Braces evaluate from left to right, so a bad colour is reported before a bad piece.
        m.captured.push_back(
            {c.token<Colour>("colour"), static_cast<int>(c.integer("piece", 0, kPieces - 1))});
        c.finish();
    }
    m.house = f.boolean("house");
    m.again = f.boolean("again");
    m.by = f.token<Actor>("by");
    return m;
}

ServerBody readTurn(Fields& f) {
    Turn m;
    m.colour = f.token<Colour>("colour");
    m.deadline = f.integer("deadline", 0, kMaxMs);
    m.by = f.token<Actor>("by");
    return m;
}

ServerBody readOver(Fields& f) {
    Over m;
    m.order = colourList(f.array("order", 0, kColourCount), f.where("order"), true);
    m.commitment = hex256(f.need("commitment"), f.where("commitment"));
    m.seed = hex256(f.need("seed"), f.where("seed"));
    // The length is checked against kMaxRolls before the reserve, which keeps the memory set aside
    // here bounded.
    const json& rolls = f.array("rolls", 0, kMaxRolls);
    m.rolls.reserve(rolls.size());
    for (std::size_t i = 0; i < rolls.size(); ++i)
        m.rolls.push_back(static_cast<int>(
            integerValue(rolls[i], f.where("rolls") + "[" + std::to_string(i) + "]", 1, 6)));
    return m;
}

ServerBody readPresence(Fields& f) {
    Presence m;
    const json& seats = f.array("seats", 0, kColourCount);
    for (std::size_t i = 0; i < seats.size(); ++i) {
        Fields s(seats[i], f.where("seats") + "[" + std::to_string(i) + "]");
        SeatPresence p;
        p.colour = s.token<Colour>("colour");
        p.state = s.token<SeatState>("state");
        // Stays unset when the frame leaves it out, which differs from a held time of 0.
        p.heldMs = s.optionalInteger("heldMs", 0, kMaxMs);
        s.finish();
        m.seats.push_back(p);
    }
    m.spectators = static_cast<int>(f.integer("spectators", 0, 1000000));
    return m;
}

ServerBody readEmoteShown(Fields& f) {
    EmoteShown m;
    m.colour = f.token<Colour>("colour");
    m.emote = static_cast<int>(f.integer("emote", 0, kEmotes - 1));
    return m;
}

ServerBody readError(Fields& f) {
    // `message` must be read although its text is dropped: otherwise finish() would refuse it as
    // an unknown field.
    Error m;
    m.code = f.token<ErrorCode>("code");
    // The sentence is the code's; a client shows its own table's, so any text is taken.
    anyText(f.need("message"), f.where("message"));
    m.detail = optionalText(f, "detail", anyText);
    m.refused = optionalText(f, "refused", anyText);
    return m;
}

ServerBody readPong(Fields& f) {
    Pong m;
    if (auto id = f.optionalInteger("id", 0, kMaxSeqValue)) m.id = static_cast<std::uint64_t>(*id);
    return m;
}

ServerBody readRedirect(Fields& f) {
    return Redirect{urlValue(f.need("url"), f.where("url"))};
}

// One row of a kind table. Body is the variant of one direction, so a reader for the other
// direction does not compile in the table.
template <class Body>
struct KindReader {
    std::string_view kind;
    Body (*read)(Fields&);
};

constexpr std::array<KindReader<ClientBody>, 10> kClientKinds{{
    {Hello::kKind, readHello},
    {Create::kKind, readCreate},
    {Join::kKind, readJoin},
    {Watch::kKind, readWatch},
    {Start::kKind, readStart},
    {Roll::kKind, readRoll},
    {Move::kKind, readMove},
    {Emote::kKind, readEmote},
    {Leave::kKind, readLeave},
    {Ping::kKind, readPing},
}};
// Fails the build when a body type joins the variant without a row here. It compares counts, not
// which kinds the rows name.
static_assert(kClientKinds.size() == std::variant_size_v<ClientBody>);

constexpr std::array<KindReader<ServerBody>, 12> kServerKinds{{
    {Welcome::kKind, readWelcome},
    {Lobby::kKind, readLobby},
    {Snapshot::kKind, readSnapshot},
    {Rolled::kKind, readRolled},
    {Moved::kKind, readMoved},
    {Turn::kKind, readTurn},
    {Over::kKind, readOver},
    {Presence::kKind, readPresence},
    {EmoteShown::kKind, readEmoteShown},
    {Error::kKind, readError},
    {Pong::kKind, readPong},
    {Redirect::kKind, readRedirect},
}};
static_assert(kServerKinds.size() == std::variant_size_v<ServerBody>);

// The steps run from cheap to costly, and each failure returns with out.message unset. The size
// test comes first so that an oversized frame is never parsed.
template <class Message, class Body, std::size_t N>
Decoded<Message> decodeWith(std::string_view frame, std::size_t maxBytes,
                            const std::array<KindReader<Body>, N>& kinds) {
    Decoded<Message> out;
    if (frame.size() > maxBytes) {
        out.error = "the frame has " + std::to_string(frame.size()) + " bytes, more than " +
                    std::to_string(maxBytes);
        return out;
    }
    auto parsed = parseStrict(frame, kMaxDepth);
    if (!parsed.error.empty()) {
        out.error = std::move(parsed.error);
        return out;
    }
    try {
        // The empty path makes top-level fields appear in errors by their bare name.
        Fields f(parsed.value, "");
        const std::string& kind = stringValue(f.need("t"), "t");
        const auto entry =
            std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.kind == kind; });
        if (entry == kinds.end()) failAt("t", "\"" + kind + "\" is not a kind of message");
        // Set once the table knows the kind and before the rest is read, so an error in `seq` or
        // the body still comes with its kind.
        out.kind = kind;
        Message m;
        m.seq = static_cast<std::uint64_t>(f.integer("seq", 0, kMaxSeqValue));
        m.body = entry->read(f);
        // Must follow the reader, since names not yet asked for count as unknown. The message is
        // stored after this, so a frame with a stray field yields none.
        f.finish();
        out.message = std::move(m);
    } catch (const DecodeFailure& failure) {
        out.error = failure.detail;
    } catch (const nlohmann::json::exception& e) {
        out.error =
            std::string("unreadable: ") + e.what();  // not expected: reads check types first
    }
    return out;
}

}  // namespace

Decoded<ClientMessage> decodeClient(std::string_view frame) {
    return decodeWith<ClientMessage>(frame, kMaxClientFrame, kClientKinds);
}

Decoded<ServerMessage> decodeServer(std::string_view frame) {
    return decodeWith<ServerMessage>(frame, kMaxServerFrame, kServerKinds);
}

// A body type added to the variant counts as no event until it is named here.
bool isEvent(const ServerBody& body) {
    return std::holds_alternative<Lobby>(body) || std::holds_alternative<Rolled>(body) ||
           std::holds_alternative<Moved>(body) || std::holds_alternative<Turn>(body) ||
           std::holds_alternative<Over>(body);
}

}  // namespace protocol
