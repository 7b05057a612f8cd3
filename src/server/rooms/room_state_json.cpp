#include "server/rooms/room_state_json.h"

#include <stdexcept>

#include "platform/reflect/json.h"
#include "protocol/names.h"

namespace server {
namespace {

using nlohmann::json;

template <class E>
E tokenAt(const json& j, const char* key) {
    const auto word = j.at(key).get<std::string>();
    if (auto e = protocol::parseToken<E>(word)) return *e;
    throw std::runtime_error(std::string("stored room: \"") + key + "\" is \"" + word + "\"");
}

}  // namespace

std::string roomToJson(const RoomState& r) {
    json seats = json::array();
    for (const SeatRecord& s : r.seats)
        seats.push_back({{"colour", protocol::tokenOf(s.colour)},
                         {"kind", protocol::tokenOf(s.kind)},
                         {"taken", s.taken},
                         {"name", s.name},
                         {"avatar", s.avatar},
                         {"tokenHash", s.tokenHash},
                         {"left", s.left}});
    json j = {{"version", 1},
              {"code", r.code},
              {"seats", seats},
              {"host", protocol::tokenOf(r.host)},
              {"phase", protocol::tokenOf(r.phase)},
              {"match", r.match},
              {"turnSeconds", r.turnSeconds},
              {"holdSeconds", r.holdSeconds},
              {"seq", r.seq}};
    if (r.game) {
        const MatchRecord& g = *r.game;
        j["game"] = {{"position", encodeMatchPosition(g.position)},
                     {"phase", protocol::tokenOf(g.phase)},
                     {"roll", g.roll},
                     {"movable", g.movable},
                     {"rolls", g.rolls},
                     {"seed", dice_proof::toHex(g.seed)},
                     {"commitment", g.commitment},
                     {"by", protocol::tokenOf(g.by)},
                     {"deadlineAt", g.deadlineAt},
                     {"computerAt", g.computerAt}};
    }
    return j.dump();
}

RoomState roomFromJson(const std::string& text) {
    RoomState r;
    try {
        const json j = json::parse(text);
        if (j.at("version").get<int>() != 1)
            throw std::runtime_error("stored room: unknown version");
        r.code = j.at("code").get<std::string>();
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
        throw std::runtime_error(std::string("stored room: ") + e.what());
    }
    return r;
}

}  // namespace server
