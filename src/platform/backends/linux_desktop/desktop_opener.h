// Opening a link on a Linux desktop: xdg-open, started directly (no shell) and not
// waited for.
#pragma once

#include <string>

namespace platform {

// Starts xdg-open on `url`. The URL is one argument as it is: no shell sees it, so it
// cannot become a command. Failure to start is not reported.
void openWithDesktopOpener(const std::string& url);

}  // namespace platform
