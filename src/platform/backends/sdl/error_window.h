// A start-up failure shown in a window of its own (SDL's message box), for a player who
// started the game from the application menu and sees no terminal. Callable before SDL
// is started or after it was; main thread only.
#pragma once

#include <string>

namespace platform::sdl {

// Shows `message` in an error box titled `title` and waits until the player closes it.
// False, at once, when there is no display to show it on, or when the environment
// variable LUDO_NO_ERROR_WINDOW is set (runs that nobody watches, so no box waits for a
// click).
bool showErrorWindow(const std::string& title, const std::string& message);

}  // namespace platform::sdl
