/*
 * Turns text and key presses from outside into SDL events, each built in one local event that
 * SDL_PushEvent copies, so it can be changed and pushed again.
 */
#include "platform/backends/sdl/typed_events.h"

#include <SDL.h>

#include <cstddef>

namespace platform::sdl {

void pushTypedText(const char* utf8) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    const size_t room = sizeof e.text.text - 1;
    while (utf8 && *utf8) {
        size_t n = 0;
        // Whole characters only: a UTF-8 continuation byte never starts a piece.
        while (utf8[n] && n < room) ++n;
        while (n > 0 && utf8[n] && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
        SDL_memcpy(e.text.text, utf8, n);
        e.text.text[n] = '\0';
        SDL_PushEvent(&e);
        utf8 += n;
    }
}

void pushTypedKey(TypedKey key) {
    const SDL_Keycode code = key == TypedKey::Backspace ? SDLK_BACKSPACE
                             : key == TypedKey::Return  ? SDLK_RETURN
                                                        : SDLK_AC_BACK;
    SDL_Event e;
    SDL_zero(e);
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

}  // namespace platform::sdl
