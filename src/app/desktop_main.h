// The desktop path of the executable: a window, real time, mouse, touch and sound.
#pragma once

#include "app/options.h"
#include "platform/engine.h"

namespace app {

// Runs the engine in a window until it quits. Returns the process exit status; without a
// display it says so in one line and returns non-zero.
int runDesktopApp(const Options& options, platform::Engine& engine);

}  // namespace app
