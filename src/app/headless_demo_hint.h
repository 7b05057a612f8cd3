// What a start with no display tells the player to run instead: the headless demo match,
// with the paths of the demo script and of the runner's notes as they lie beside this
// game's content (installed: share/ludo/demo.script and share/doc/ludo/headless.md; in a
// source tree: scripts/demo.script and docs/headless.md).
#pragma once

#include <string>

namespace app {

// The advice for the content root's layout: the command with the absolute path of the
// demo script and, in brackets, where the headless runner is described. A file that is
// not found is left out (the command then names a placeholder). Never throws on a missing
// or unreadable folder.
std::string headlessDemoHint(const std::string& contentRoot);

}  // namespace app
