/*
 * Converts a room to JSON text and rebuilds it from that text. Writing streams the fields straight
 * out in a fixed order, while reading parses the whole text into a tree first and looks up each
 * field by name. The two directions share nothing but the key names and the token words, so a key
 * added or renamed on one side has to change on the other. What concerns only the links of the
 * running process is not written and comes back with its default.
 */
#include "server/rooms/room_state_json.h"

#include <stdexcept>

#include "platform/reflect/json.h"
#include "protocol/json_writer.h"
#include "protocol/names.h"

namespace server {
namespace {

using nlohmann::json;

// Reads an enum stored as its token word. A missing key or a value that is not a string throws the
// JSON library's exception, which roomFromJson rewraps; an unknown word throws here, with both the
// key and the word in the message.
template <class E>
E tokenAt(const json& j, const char* key) {
    const auto word = j.at(key).get<std::string>();
    if (auto e = protocol::parseToken<E>(word)) return *e;
    throw std::runtime_error(std::string("stored room: \"") + key + "\" is \"" + word + "\"");
}

}  // namespace

// Written field by field (this runs for every event a room stores); read back by the
// JSON library below, which takes the fields in any order.
std::string roomToJson(const RoomState& r) {
    protocol::JsonWriter w;
    w.beginObject();
    w.field("version", 1);
    w.field("code", r.code);
    w.key("seats");
    w.beginArray();
    for (const SeatRecord& s : r.seats) {
        w.beginObject();
        w.field("colour", protocol::tokenOf(s.colour));
        w.field("kind", protocol::tokenOf(s.kind));
        w.field("taken", s.taken);
        w.field("name", s.name);
        w.field("avatar", s.avatar);
        w.field("tokenHash", s.tokenHash);
        w.field("left", s.left);
        w.endObject();
    }
    w.endArray();
    w.field("host", protocol::tokenOf(r.host));
    w.field("phase", protocol::tokenOf(r.phase));
    w.field("match", r.match);
    w.field("turnSeconds", r.turnSeconds);
    w.field("holdSeconds", r.holdSeconds);
    w.field("seq", r.seq);
    // With no match the key is left out altogether, not written as null: the reader takes its mere
    // presence to mean that there is a match.
    if (r.game) {
        const MatchRecord& g = *r.game;
        w.key("game");
        w.beginObject();
        w.field("position", encodeMatchPosition(g.position));
        w.field("phase", protocol::tokenOf(g.phase));
        w.field("roll", g.roll);
        w.key("movable");
        w.beginArray();
        for (int piece : g.movable) w.value(piece);
        w.endArray();
        w.field("rolls", g.rolls);
        w.field("seed", dice_proof::toHex(g.seed));
        w.field("commitment", g.commitment);
        w.field("by", protocol::tokenOf(g.by));
        w.field("deadlineAt", g.deadlineAt);
        w.field("computerAt", g.computerAt);
        w.endObject();
    }
    w.endObject();
    return w.take();
}

RoomState roomFromJson(const std::string& text) {
    RoomState r;
    try {
        const json j = json::parse(text);
        // Looked at before any other field, so text of another layout is refused whole. The number
        // must stay equal to the one roomToJson writes.
        if (j.at("version").get<int>() != 1)
            throw std::runtime_error("stored room: unknown version");
        r.code = j.at("code").get<std::string>();
        // The array's order is the turn order, so seats are appended just as they come.
        for (const auto& s : j.at("seats")) {
            SeatRecord seat;
            seat.colour = tokenAt<Colour>(s, "colour");
            seat.kind = tokenAt<protocol::SeatKind>(s, "kind");
            seat.taken = s.at("taken").get<bool>();
            seat.name = s.at("name").get<std::string>();
            seat.avatar = s.at("avatar").get<int>();
            seat.tokenHash = s.at("tokenHash").get<std::string>();
            seat.left = s.at("left").get<bool>();
            r.seats.push_back(seat);
        }
        r.host = tokenAt<Colour>(j, "host");
        r.phase = tokenAt<protocol::Phase>(j, "phase");
        r.match = j.at("match").get<int>();
        r.turnSeconds = j.at("turnSeconds").get<int>();
        r.holdSeconds = j.at("holdSeconds").get<int>();
        r.seq = j.at("seq").get<std::uint64_t>();
        // Without this key r.game stays empty. With it, every field below is required.
        if (j.contains("game")) {
            const json& g = j.at("game");
            MatchRecord m;
            std::string why;
            auto position = decodeMatchPosition(g.at("position").get<std::string>(), why);
            if (!position) throw std::runtime_error("stored room: the position: " + why);
            m.position = std::move(*position);
            m.phase = tokenAt<protocol::TurnPhase>(g, "phase");
            m.roll = g.at("roll").get<int>();
            m.movable = g.at("movable").get<std::vector<int>>();
            m.rolls = g.at("rolls").get<std::uint64_t>();
            const auto seed = dice_proof::seedFromHex(g.at("seed").get<std::string>());
            if (!seed) throw std::runtime_error("stored room: the seed");
            m.seed = *seed;
            m.commitment = g.at("commitment").get<std::string>();
            m.by = tokenAt<protocol::Actor>(g, "by");
            m.deadlineAt = g.at("deadlineAt").get<std::int64_t>();
            m.computerAt = g.at("computerAt").get<std::int64_t>();
            r.game = std::move(m);
        }
    } catch (const nlohmann::json::exception& e) {
        // Only the JSON library's exceptions land here. The std::runtime_error thrown above is no
        // base or relative of theirs, passes this catch unchanged, and so carries its prefix once.
        throw std::runtime_error(std::string("stored room: ") + e.what());
    }
    return r;
}

}  // namespace server
