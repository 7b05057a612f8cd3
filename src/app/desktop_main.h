// The windowed run of the executable, the same on the desktop and in the browser: a
// window (SDL's), real time, mouse, touch and sound. What differs by platform comes from
// its start file (platform_start.h). Main thread only, with the engine handed to it.
#pragma once

#include <optional>
#include <string>

#include "app/options.h"
#include "platform/backends/sdl/desktop_runner.h"
#include "platform/engine/engine.h"

namespace app {

// Installs the desktop's own facilities (the sound output) into the engine, so that the
// first scene finds them when it wakes. Safe without a display or a sound device (the
// game then plays silently); calling it again changes nothing.
void installDesktopFacilities(platform::Engine& engine);

// Runs the engine in a window until it quits (in the browser: hands its frames to the
// page and returns at once). Returns the process exit status; without a
// display it says so in one line and returns non-zero. With options.screenshot set, it
// saves the frame at options.screenshotAfter seconds to that PNG and quits (after
// running options.screenshotScript headless first, when given). The environment
// variable LUDO_TEST_TIMELINE scripts input for tests (see backends/sdl/timeline.h).
int runDesktopApp(const Options& options, platform::Engine& engine);

// The window's settings from the options and the platform (adaptWindowToPlatform), with
// the advice for a start without a display made for `contentRoot`; nullopt (after a line
// on stderr) when the test timeline in the environment cannot be read.
std::optional<platform::sdl::DesktopConfig> desktopConfigFor(const Options& options,
                                                             const std::string& contentRoot);

}  // namespace app
