// The system clipboard through SDL: the desktop's (X11, Wayland) once SDL's video has
// started. Main thread only, like every SDL video call.
#pragma once

#include <string>

namespace platform::sdl {

// Puts `text` on the clipboard; throws std::runtime_error with SDL's reason when it
// cannot (no video started, no clipboard on this display).
void copyToClipboard(const std::string& text);

}  // namespace platform::sdl
