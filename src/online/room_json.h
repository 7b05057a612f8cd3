// The room as this client sees it, as JSON: the runner's `online state` and the dump's
// "online" entry (status, code, seat, phase, last event, the position, presence, the
// dice check). Field names are the protocol's words.
#pragma once

#include "online/online_session.h"
#include "platform/reflect/json.h"

namespace platform {
class SceneGraph;
}

namespace online {

nlohmann::json roomJson(const OnlineSession& session);

// The online board of the scene as JSON: whether it plays the room (`active`), the last
// event it showed, how often it was set where the room is, the moves it played as
// [event, colour, piece, from, to], every piece's steps on it and the texts of its
// `lines` (`seats` by colour red, green, blue, yellow; `room`, `link`, `commitment`,
// `verdict`), and `othersEmote`, the emote another player sent last (-1: none). Null
// without a board.
nlohmann::json boardJson(platform::SceneGraph& graph);

// The status's word: "idle", "connecting", "online", "reconnecting", "unreachable".
const char* statusWord(LinkStatus s);

}  // namespace online
