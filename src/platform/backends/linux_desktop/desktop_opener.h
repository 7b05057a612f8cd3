// Opening a link on a Linux desktop: xdg-open, started directly (no shell) and not
// waited for.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// Starts xdg-open on `url`. The URL is one argument as it is: no shell sees it, so it
// cannot become a command. Failure to start is not reported.
void openWithDesktopOpener(const std::string& url);

// Starts `argv[0]` (looked up on PATH) with `argv`, output to /dev/null, without
// waiting for it; a waiter of its own reaps the child when it ends, so no finished
// child is left behind however long the game runs. The child's id, or -1 when it
// could not be started.
pid_t startDetached(const std::vector<std::string>& argv);

}  // namespace platform
