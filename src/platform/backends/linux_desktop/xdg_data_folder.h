// The data folder of a Linux desktop application, by the XDG convention.
#pragma once

#include <string>

namespace platform {

// $XDG_DATA_HOME/<app> when that variable is an absolute path, else
// ~/.local/share/<app>, else a folder under the system's temporary folder. Created when
// missing (a failure to create it shows later, when the store opens there).
std::string defaultDataFolder(const std::string& app);

}  // namespace platform
