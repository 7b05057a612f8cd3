/*
 * Puts a text on the system clipboard through SDL, turning a refusal or a call before SDL's video
 * starts into a std::runtime_error.
 */
#include "platform/backends/sdl/clipboard.h"

#include <SDL.h>

#include <stdexcept>

namespace platform::sdl {

void copyToClipboard(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        throw std::runtime_error("the clipboard is not there before the window opens");
    if (SDL_SetClipboardText(text.c_str()) != 0)
        throw std::runtime_error(std::string("the clipboard refused the text: ") + SDL_GetError());
}

}  // namespace platform::sdl
