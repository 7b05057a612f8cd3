// Builds an engine from the command line and runs it: headless with a script, or on the
// desktop.
#pragma once

#include <memory>
#include <ostream>

#include "app/options.h"
#include "platform/engine/engine.h"

namespace app {

// The whole program: returns the process exit status.
int launch(int argc, char** argv, std::ostream& out, std::ostream& err);

// An engine with every game type registered and the platform stand-ins installed. Throws
// platform::PrefsError when the saved profile cannot be opened.
std::unique_ptr<platform::Engine> makeEngine(const Options& options,
                                             const std::string& contentRoot);

}  // namespace app
