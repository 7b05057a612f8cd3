// What the desktop start knows of SDL's video before starting it.
#pragma once

namespace platform::sdl {

// Whether SDL's video may start on X11, given SDL_VIDEODRIVER (nullptr or empty: not set,
// when SDL tries X11 first). X11's start reads the keyboard's compose table through stdio one
// character at a time, and once a process has a second thread stdio locks for each: other
// threads start after it there, and before it on any other display.
bool videoMayBeX11(const char* askedDriver);

}  // namespace platform::sdl
