// What each platform's start gives the rest of the app, one file per platform that
// src/CMakeLists.txt compiles for its build: desktop_start.cpp natively, web_start.cpp
// in the browser. The rest of the app is the same on both. A new platform writes one more
// such file, defining each function here (see platform/backends/README.md).
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/launcher.h"
#include "app/options.h"
#include "platform/backends/sdl/audio_output.h"
#include "platform/backends/sdl/desktop_runner.h"
#include "platform/core/app_services.h"
#include "platform/net/web_socket.h"
#include "platform/prefs/profile_lock.h"
#include "platform/standins/share/share_layer.h"

namespace app {

// Runs the game in its window (a run that is not headless), from loading it on. Returns
// the process exit status: on the desktop when the window has closed, in the browser at
// once (the page then runs the frames, and hears of a game that could not start).
// A game that cannot load goes to `err` and `failureWindow` (reportStartFailure).
int startWindowed(const Options& options, const std::string& contentRoot, std::ostream& err,
                  const FailureWindow& failureWindow);

// Where a windowed start's failure is shown besides stderr: SDL's message box on the
// desktop; nowhere in the browser, whose page shows it itself.
FailureWindow platformFailureWindow();

// The profile folder's lock for the run (one game per folder, platform/prefs/profile_lock.h),
// or none where the platform keeps one game by itself (the browser's page: one tab).
// Throws PrefsError as ProfileLock does.
std::unique_ptr<platform::ProfileLock> lockProfileFolder(const std::string& folder);

// The folder of the saved profile when --data-dir names none.
std::string platformDataFolder();

// Where the game's links go (AppServices::setOpener) in a windowed run.
platform::AppServices::Opener platformOpener();

// What the share layer hands a share to in a windowed run.
platform::ShareLayer::Handler platformShareHandler();

// The system clipboard (AppServices::setClipboard) in a windowed run.
platform::AppServices::Clipboard platformClipboard();

// The WebSocket links of every run, headless ones included (tests play against a room
// server on loopback).
std::shared_ptr<platform::Network> platformNetwork();
// The room server of a windowed run's own ("": none, the setting decides) and a room's
// code the run was opened with ("": none): the web page's server and its ?room=CODE.
std::string platformServerUrl();
std::string platformRoomLink();

// Whether the platform's sound is looked for before SDL is asked (audio_output.h).
platform::sdl::SoundPresence platformSoundPresence();

// The window's settings that are the platform's: who runs the frames, the screen
// keyboard, how SDL chooses its video driver.
void adaptWindowToPlatform(platform::sdl::DesktopConfig& config);

}  // namespace app
