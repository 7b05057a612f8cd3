#include "online/room_json.h"

#include "protocol/names.h"

namespace online {

using namespace protocol;

const char* statusWord(LinkStatus s) {
    switch (s) {
        case LinkStatus::Idle:
            return "idle";
        case LinkStatus::Connecting:
            return "connecting";
        case LinkStatus::Online:
            return "online";
        case LinkStatus::Reconnecting:
            return "reconnecting";
        case LinkStatus::Unreachable:
            return "unreachable";
    }
    return "idle";
}

nlohmann::json roomJson(const OnlineSession& session) {
    const RoomView& r = session.room();
    nlohmann::json j;
    j["status"] = statusWord(session.status());
    j["server"] = session.url();
    if (!session.linkProblem().empty()) j["problem"] = session.linkProblem();
    if (session.lastError()) {
        j["error"] = std::string(tokenOf(session.lastError()->code));
        j["errorMessage"] = std::string(sentenceOf(session.lastError()->code));
    }
    j["code"] = r.code();
    j["seat"] = r.seat() ? std::string(tokenOf(*r.seat())) : "";
    j["spectator"] = r.spectator();
    j["lastEvent"] = r.lastEvent();
    if (r.inRoom()) {
        j["phase"] = std::string(tokenOf(r.room().phase));
        j["match"] = r.room().match;
        j["host"] = std::string(tokenOf(r.room().host));
        auto seats = nlohmann::json::array();
        for (const auto& s : r.room().seats) {
            nlohmann::json seat{{"colour", std::string(tokenOf(s.colour))},
                                {"kind", std::string(tokenOf(s.kind))},
                                {"taken", s.taken},
                                {"state", std::string(tokenOf(r.stateOf(s.colour)))}};
            if (s.name) seat["name"] = *s.name;
            if (s.avatar) seat["avatar"] = *s.avatar;
            seats.push_back(seat);
        }
        j["seats"] = seats;
        j["spectators"] = r.presence().spectators;
    }
    if (const auto& p = r.position()) {
        nlohmann::json pieces;
        for (const auto& cp : p->pieces) pieces[std::string(tokenOf(cp.colour))] = cp.steps;
        j["position"] = {{"pieces", pieces},
                         {"turn", std::string(tokenOf(p->turn))},
                         {"phase", std::string(tokenOf(p->phase))},
                         {"roll", p->roll.value_or(0)},
                         {"movable", p->movable},
                         {"rolls", p->rolls}};
        auto finished = nlohmann::json::array();
        for (Colour c : p->finished) finished.push_back(std::string(tokenOf(c)));
        j["position"]["finished"] = finished;
    }
    if (const auto& d = r.dice())
        j["dice"] = {{"verified", d->verified}, {"rolls", d->rolls}, {"sentence", d->sentence}};
    if (r.room().commitment) j["commitment"] = *r.room().commitment;
    return j;
}

}  // namespace online
