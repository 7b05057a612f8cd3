// The room as this client sees it, as JSON: the runner's `online state` and the dump's
// "online" entry (status, code, seat, phase, last event, the position, presence, the
// dice check). Field names are the protocol's words.
#pragma once

#include "online/online_session.h"
#include "platform/reflect/json.h"

namespace online {

nlohmann::json roomJson(const OnlineSession& session);

// The status's word: "idle", "connecting", "online", "reconnecting", "unreachable".
const char* statusWord(LinkStatus s);

}  // namespace online
