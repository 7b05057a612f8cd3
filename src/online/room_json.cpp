/*
 * Reads the session and the scene's board out as two separate JSON objects. roomJson() reports the
 * room as built from the server's messages, boardJson() what the scene shows of it. Both write a
 * move with the same fields in the same order, so the two lists can be compared. Several keys
 * appear only when there is something behind them, so a reader must allow for their absence.
 */
#include "online/room_json.h"

#include "emotes/emotes_and_radio.h"
#include "match/game_manager.h"
#include "online/online_board.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_graph.h"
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
    // Reached only by a value outside the enumeration, as the switch returns for each named
    // status.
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
    // No seat, as for a watcher, is written as an empty string, so the key is present either way.
    j["seat"] = r.seat() ? std::string(tokenOf(*r.seat())) : "";
    j["spectator"] = r.spectator();
    j["lastEvent"] = r.lastEvent();
    if (r.inRoom()) {
        j["phase"] = std::string(tokenOf(r.room().phase));
        j["match"] = r.room().match;
        j["host"] = std::string(tokenOf(r.room().host));
        auto seats = nlohmann::json::array();
        for (const auto& s : r.room().seats) {
            // The state is looked up in the last presence message, the rest comes from the room
            // itself; a colour the presence does not list reads as empty even when the seat is
            // taken.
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
        // Starts as null and turns into an object with its first colour, so a position without
        // pieces prints null here.
        nlohmann::json pieces;
        for (const auto& cp : p->pieces) pieces[std::string(tokenOf(cp.colour))] = cp.steps;
        // The roll is optional and is written as 0 while the turn has not rolled yet.
        j["position"] = {{"pieces", pieces},
                         {"turn", std::string(tokenOf(p->turn))},
                         {"phase", std::string(tokenOf(p->phase))},
                         {"roll", p->roll.value_or(0)},
                         {"movable", p->movable},
                         {"rolls", p->rolls}};
        // Made an array from the start, so that it prints [] and not null while nobody has
        // finished.
        auto finished = nlohmann::json::array();
        for (Colour c : p->finished) finished.push_back(std::string(tokenOf(c)));
        j["position"]["finished"] = finished;
    }
    auto moves = nlohmann::json::array();
    for (const auto& m : r.movesSeen())
        moves.push_back(
            {m.seq, std::string(tokenOf(m.move.colour)), m.move.piece, m.move.from, m.move.to});
    j["moves"] = moves;
    // Filled by the dice check when a match ends, so the key is missing while a first match is
    // still running.
    if (const auto& d = r.dice())
        j["dice"] = {{"verified", d->verified}, {"rolls", d->rolls}, {"sentence", d->sentence}};
    if (r.room().commitment) j["commitment"] = *r.room().commitment;
    return j;
}

nlohmann::json boardJson(platform::SceneGraph& graph) {
    const OnlineBoard* board = OnlineBoard::find(graph);
    if (!board) return nullptr;
    nlohmann::json j{{"active", board->active()},
                     {"lastEvent", board->lastEventShown()},
                     {"set", board->timesSet()}};
    auto moves = nlohmann::json::array();
    for (const auto& s : board->movesShown())
        moves.push_back({s.seq, std::string(tokenOf(static_cast<Colour>(s.move.colour))),
                         s.move.piece, s.move.from, s.move.to});
    j["moves"] = moves;
    // A label that is missing reads as an empty text, which keeps the same keys under `lines`
    // whatever the scene holds.
    auto text = [](const platform::Handle<platform::Label>& h) {
        return h.get() ? h.get()->text : std::string();
    };
    auto seats = nlohmann::json::array();
    for (const auto& l : board->seatLines) seats.push_back(text(l));
    j["lines"] = {{"seats", seats},
                  {"room", text(board->roomLine)},
                  {"link", text(board->linkLine)},
                  {"commitment", text(board->commitmentLine)},
                  {"verdict", text(board->verdictLine)}};
    // The key is left out when the emotes object or its controller is missing, which differs from
    // -1 for no emote.
    if (auto* o = board->emotes.get())
        if (auto* scene = o->getComponent<emotes::SceneController>())
            j["othersEmote"] = scene->ChosenGifImgPlyr2;
    auto* gm = board->gameManager.get()
                   ? board->gameManager.get()->getComponent<match::GameManager>()
                   : nullptr;
    // Without a game manager the board still reports its moves and lines, but neither `pieces` nor
    // `turn`.
    if (gm) {
        nlohmann::json pieces;
        for (match::Colour c : match::kColours) {
            std::vector<int> steps;
            for (int p = 0; p < match::kPiecesPerColour; ++p) steps.push_back(gm->stepsOf(c, p));
            // The match's colour becomes the protocol's by its number, so both enumerations must
            // number the colours alike.
            pieces[std::string(tokenOf(static_cast<Colour>(c)))] = steps;
        }
        j["pieces"] = pieces;
        j["turn"] = gm->turnToken();
    }
    return j;
}

}  // namespace online
