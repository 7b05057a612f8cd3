// The headless runner: runs the real game without a window, one script command per line
// (see docs/headless.md). A bad command, object, operation or value stops the run with
// "line N: reason" on `err` and status 2; the end of the script gives status 0.
#pragma once

#include <istream>
#include <ostream>

#include "platform/engine/engine.h"

namespace app {

int runScript(platform::Engine& engine, std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace app
