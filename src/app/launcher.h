// Builds an engine from the command line and runs it: headless with a script, or on the
// desktop.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/options.h"
#include "platform/engine/engine.h"

namespace app {

// Shows a start-up failure's message in a window of its own, for a player who started the
// game from the application menu; the desktop's is SDL's message box (tests record it).
using FailureWindow = std::function<void(const std::string& message)>;

// The whole program: returns the process exit status. A start-up failure on the desktop
// (the profile in use by another running game, a damaged store, a full disk, a folder
// that may not be written, a missing scene) goes to `err` and to `failureWindow`.
int launch(int argc, char** argv, std::ostream& out, std::ostream& err);
int launch(int argc, char** argv, std::ostream& out, std::ostream& err,
           const FailureWindow& failureWindow);

// Writes `error` (the lines LoadedGame::error holds) to `err` and, when `failureWindow`
// is set, shows it there without the program's name before it. Returns 1, the status of
// a start that failed.
int reportStartFailure(const std::string& error, std::ostream& err,
                       const FailureWindow& failureWindow);

// The folder of the saved profile: --data-dir, else the platform's data folder on the
// desktop; "" for a headless run without --data-dir.
std::string dataFolderFor(const Options& options);
// Whether the run keeps its profile on disk (in dataFolderFor).
bool keepsProfile(const Options& options);

// An engine with every game type registered and the platform stand-ins installed. Throws
// platform::PrefsError when the saved profile cannot be opened.
std::unique_ptr<platform::Engine> makeEngine(const Options& options,
                                             const std::string& contentRoot);

// The engine with its first scene loaded, or (engine null) the lines to print.
struct LoadedGame {
    std::unique_ptr<platform::Engine> engine;
    std::string error;
};
LoadedGame loadGame(const Options& options, const std::string& contentRoot);

}  // namespace app
