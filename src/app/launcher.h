// Builds an engine from the command line and runs it: headless with a script, or on the
// desktop.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/options.h"
#include "platform/engine/engine.h"

namespace app {

// The whole program: returns the process exit status.
int launch(int argc, char** argv, std::ostream& out, std::ostream& err);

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
