/*
 * Picks a base folder from the environment, adds the application's name and creates the result. An
 * unset, empty or relative XDG_DATA_HOME is passed over for HOME.
 */
#include "platform/backends/linux_desktop/xdg_data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

std::string defaultDataFolder(const std::string& app) {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    const fs::path dir = base / app;
    std::error_code ec;
    // With ec a failure does not throw; the path is returned either way.
    fs::create_directories(dir, ec);
    return dir.string();
}

}  // namespace platform
