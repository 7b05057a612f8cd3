/*
 * Writes a message as one JSON object. Both encode functions go through encodeMessage, which opens
 * the object, writes `t` and `seq`, and lets std::visit pick the body overload for the type held.
 * An overload adds its fields to the object that is already open and closes just what it opened
 * itself, so the calls on the shared writer must stay balanced. The field names and the choice of
 * what to leave out have to agree with the readers in decode.cpp.
 */
#include "protocol/encode.h"

#include "protocol/json_writer.h"
#include "protocol/names.h"

namespace protocol {
namespace {

using protocol::JsonWriter;

template <class E>
void tokenField(JsonWriter& w, std::string_view k, E e) {
    w.field(k, tokenOf(e));
}

// `each` must write exactly one value per item, as the brackets are handled here. An empty list is
// written as [], not left out.
template <class T, class Each>
void listField(JsonWriter& w, std::string_view k, const std::vector<T>& items, Each each) {
    w.key(k);
    w.beginArray();
    for (const T& item : items) each(item);
    w.endArray();
}

void colours(JsonWriter& w, std::string_view k, const std::vector<Colour>& list) {
    listField(w, k, list, [&](Colour c) { w.value(tokenOf(c)); });
}

void ints(JsonWriter& w, std::string_view k, const std::vector<int>& list) {
    listField(w, k, list, [&](int i) { w.value(i); });
}

// An unset value writes neither key nor null, because the decoder accepts a missing field but
// refuses null.
template <class T>
void optionalField(JsonWriter& w, std::string_view k, const std::optional<T>& v) {
    if (v) w.field(k, *v);
}

// ---- client kinds ----

void body(JsonWriter& w, const Hello& m) {
    w.field("v", m.v);
    optionalField(w, "token", m.token);
}

void body(JsonWriter& w, const Create& m) {
    colours(w, "colours", m.colours);
    // The seats become an object with the colour's word as key and the level as value, so a colour
    // may occur once. Without computer seats the key is left out.
    if (!m.computer.empty()) {
        w.key("computer");
        w.beginObject();
        for (const ComputerSeat& s : m.computer) tokenField(w, tokenOf(s.colour), s.level);
        w.endObject();
    }
    w.field("name", m.name);
    w.field("avatar", m.avatar);
    // Both times are written even when they equal the decoder's defaults, so the frame does not
    // depend on those.
    w.field("turnSeconds", m.turnSeconds);
    w.field("holdSeconds", m.holdSeconds);
}

void body(JsonWriter& w, const Join& m) {
    w.field("code", m.code);
    w.field("name", m.name);
    w.field("avatar", m.avatar);
}

void body(JsonWriter& w, const Watch& m) {
    w.field("code", m.code);
}
// No fields of its own: the frame holds `t` and `seq` alone.
void body(JsonWriter&, const Start&) {}
void body(JsonWriter&, const Roll&) {}
void body(JsonWriter& w, const Move& m) {
    w.field("piece", m.piece);
}
void body(JsonWriter& w, const Emote& m) {
    w.field("emote", m.emote);
}
void body(JsonWriter&, const Leave&) {}
void body(JsonWriter& w, const Ping& m) {
    optionalField(w, "id", m.id);
}

// ---- server kinds ----

void room(JsonWriter& w, const RoomInfo& r) {
    // Writes fields without an object around them, so that a lobby can put them at the top level
    // and a snapshot under `room`.
    w.field("code", r.code);
    tokenField(w, "phase", r.phase);
    w.field("match", r.match);
    tokenField(w, "host", r.host);
    w.field("turnSeconds", r.turnSeconds);
    w.field("holdSeconds", r.holdSeconds);
    w.field("pathLength", r.pathLength);
    listField(w, "seats", r.seats, [&](const SeatInfo& s) {
        w.beginObject();
        tokenField(w, "colour", s.colour);
        tokenField(w, "kind", s.kind);
        w.field("taken", s.taken);
        optionalField(w, "name", s.name);
        optionalField(w, "avatar", s.avatar);
        w.endObject();
    });
    optionalField(w, "commitment", r.commitment);
}

void body(JsonWriter& w, const Welcome& m) {
    w.field("code", m.code);
    // tokenField takes a plain value, so the optional is tested here before it is opened.
    if (m.seat) tokenField(w, "seat", *m.seat);
    optionalField(w, "token", m.token);
    w.field("spectator", m.spectator);
}

void body(JsonWriter& w, const Lobby& m) {
    room(w, m.room);
}

void body(JsonWriter& w, const Snapshot& m) {
    w.key("room");
    w.beginObject();
    room(w, m.room);
    w.endObject();
    // Returning here leaves nothing open: the `room` object is closed, and encodeMessage closes
    // the message.
    if (!m.position) return;
    const Position& p = *m.position;
    w.key("position");
    w.beginObject();
    w.key("pieces");
    w.beginObject();
    // Each colour is a key of `pieces`, so p.pieces must not name one twice.
    for (const ColourPieces& cp : p.pieces) {
        w.key(tokenOf(cp.colour));
        w.beginArray();
        for (int s : cp.steps) w.value(s);
        w.endArray();
    }
    w.endObject();
    tokenField(w, "turn", p.turn);
    tokenField(w, "phase", p.phase);
    optionalField(w, "roll", p.roll);
    // Left out when empty, unlike the `movable` of a roll, which the decoder requires.
    if (!p.movable.empty()) ints(w, "movable", p.movable);
    w.field("rolls", p.rolls);
    colours(w, "finished", p.finished);
    w.field("deadline", p.deadline);
    tokenField(w, "by", p.by);
    w.endObject();
}

void body(JsonWriter& w, const Rolled& m) {
    tokenField(w, "colour", m.colour);
    w.field("value", m.value);
    w.field("roll", m.roll);
    ints(w, "movable", m.movable);
    optionalField(w, "deadline", m.deadline);
}

void body(JsonWriter& w, const Moved& m) {
    tokenField(w, "colour", m.colour);
    w.field("piece", m.piece);
    w.field("from", m.from);
    w.field("to", m.to);
    listField(w, "captured", m.captured, [&](const Capture& c) {
        w.beginObject();
        tokenField(w, "colour", c.colour);
        w.field("piece", c.piece);
        w.endObject();
    });
    w.field("house", m.house);
    w.field("again", m.again);
    tokenField(w, "by", m.by);
}

void body(JsonWriter& w, const Turn& m) {
    tokenField(w, "colour", m.colour);
    w.field("deadline", m.deadline);
    tokenField(w, "by", m.by);
}

void body(JsonWriter& w, const Over& m) {
    colours(w, "order", m.order);
    w.field("commitment", m.commitment);
    w.field("seed", m.seed);
    ints(w, "rolls", m.rolls);
}

void body(JsonWriter& w, const Presence& m) {
    listField(w, "seats", m.seats, [&](const SeatPresence& s) {
        w.beginObject();
        tokenField(w, "colour", s.colour);
        tokenField(w, "state", s.state);
        optionalField(w, "heldMs", s.heldMs);
        w.endObject();
    });
    w.field("spectators", m.spectators);
}

void body(JsonWriter& w, const EmoteShown& m) {
    tokenField(w, "colour", m.colour);
    w.field("emote", m.emote);
}

void body(JsonWriter& w, const Error& m) {
    tokenField(w, "code", m.code);
    // The sentence is looked up from the code, so the two cannot disagree in a frame.
    w.field("message", sentenceOf(m.code));
    optionalField(w, "detail", m.detail);
    optionalField(w, "refused", m.refused);
}

void body(JsonWriter& w, const Pong& m) {
    optionalField(w, "id", m.id);
}
void body(JsonWriter& w, const Redirect& m) {
    w.field("url", m.url);
}

// The lambda is compiled for each type in the variant, so one that lacks a body overload or a
// kKind stops the build.
template <class Message>
std::string encodeMessage(const Message& message) {
    JsonWriter w;
    w.beginObject();
    std::visit(
        [&](const auto& b) {
            // `b` is a const reference, and decay_t strips that to reach the type's static kKind.
            w.field("t", std::decay_t<decltype(b)>::kKind);
            w.field("seq", message.seq);
            body(w, b);
        },
        message.body);
    w.endObject();
    return w.take();
}

}  // namespace

std::string encode(const ClientMessage& message) {
    return encodeMessage(message);
}
std::string encode(const ServerMessage& message) {
    return encodeMessage(message);
}

}  // namespace protocol
