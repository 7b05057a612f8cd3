// The desktop path of the executable: a window, real time, mouse, touch and sound.
#pragma once

#include <ostream>
#include <string>

#include "app/options.h"
#include "platform/engine/engine.h"

namespace app {

// Installs the desktop's own facilities (the sound output) into the engine, so that the
// first scene finds them when it wakes. Safe without a display or a sound device (the
// game then plays silently); calling it again changes nothing.
void installDesktopFacilities(platform::Engine& engine);

// Runs the engine in a window until it quits. Returns the process exit status; without a
// display it says so in one line and returns non-zero. With options.screenshot set, it
// saves the frame at options.screenshotAfter seconds to that PNG and quits (after
// running options.screenshotScript headless first, when given). The environment
// variable LUDO_TEST_TIMELINE scripts input for tests (see platform/sdl/timeline.h).
int runDesktopApp(const Options& options, platform::Engine& engine);

// The desktop from the start: loads the game (as loadGame) while the window opens, then
// runs it as runDesktopApp does. Not for a screenshot script, which runs before the window.
// Not in the browser build, which has no threads.
int runDesktopWhileLoading(const Options& options, const std::string& contentRoot,
                           std::ostream& err);

// The browser's start: waits for the page to have read the saved data from the browser's
// storage, then loads the game (as loadGame; from memory when the browser keeps nothing),
// opens the window and hands its frames to the page. Returns at once; a game that cannot
// load is reported to the page. Only in the browser build.
int runInPage(const Options& options, const std::string& contentRoot);

}  // namespace app
