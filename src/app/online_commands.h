// The headless runner's `online` commands (docs/headless.md): create, join, watch and
// resume rooms on a room server, play this client's seat, wait for what the server says,
// and print the room as this client sees it. For tests and bots.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace app {

// Runs one `online ...` line. `step` runs one frame. Throws std::runtime_error saying what
// is wrong (a usage line, a wait that timed out with the client's state).
void runOnlineCommand(platform::Engine& engine, const std::vector<std::string>& words,
                      std::ostream& out, const std::function<void()>& step);

}  // namespace app
