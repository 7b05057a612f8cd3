#include "platform/backends/sdl/internal/browser_keyboard.h"

#if defined(__EMSCRIPTEN__)

#include <SDL.h>
#include <emscripten.h>

namespace {

void pushKey(SDL_Keycode code) {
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

}  // namespace

// Called by the page: text typed into its hidden field (UTF-8, cut into SDL's event
// size on character boundaries), and the keys it handles itself.
extern "C" {

EMSCRIPTEN_KEEPALIVE void ludo_page_type(const char* text) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    const size_t room = sizeof e.text.text - 1;
    while (text && *text) {
        size_t n = 0;
        // Whole characters only: a UTF-8 continuation byte never starts a piece.
        while (text[n] && n < room) ++n;
        while (n > 0 && text[n] && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        SDL_memcpy(e.text.text, text, n);
        e.text.text[n] = '\0';
        SDL_PushEvent(&e);
        text += n;
    }
}

// 0: backspace, 1: return, 2: the back gesture (as the Android back key).
EMSCRIPTEN_KEEPALIVE void ludo_page_key(int which) {
    pushKey(which == 0 ? SDLK_BACKSPACE : which == 1 ? SDLK_RETURN : SDLK_AC_BACK);
}
}

namespace platform::sdl {

void showScreenKeyboard(bool show) {
    EM_ASM(
        {
            if (Module.ludoPage) Module.ludoPage.keyboard(!!$0);
        },
        show);
}

}  // namespace platform::sdl

#else

namespace platform::sdl {

void showScreenKeyboard(bool) {}

}  // namespace platform::sdl

#endif
