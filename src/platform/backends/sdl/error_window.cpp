#include "platform/backends/sdl/error_window.h"

#include <SDL.h>

#include <cstdlib>

namespace platform::sdl {

bool showErrorWindow(const std::string& title, const std::string& message) {
    if (std::getenv("LUDO_NO_ERROR_WINDOW")) return false;
    // Without a started video SDL talks to the display itself (X11 directly, or a helper
    // on Wayland); where there is none, it fails at once.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    nullptr) == 0;
}

}  // namespace platform::sdl
