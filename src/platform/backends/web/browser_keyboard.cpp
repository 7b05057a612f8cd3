#include "platform/backends/web/browser_keyboard.h"

#include <emscripten.h>

#include "platform/backends/sdl/typed_events.h"

// Called by the page: text typed into its hidden field, and the keys it handles itself.
extern "C" {

EMSCRIPTEN_KEEPALIVE void ludo_page_type(const char* text) {
    platform::sdl::pushTypedText(text);
}

// 0: backspace, 1: return, 2: the back gesture (as the Android back key).
EMSCRIPTEN_KEEPALIVE void ludo_page_key(int which) {
    using platform::sdl::TypedKey;
    platform::sdl::pushTypedKey(which == 0   ? TypedKey::Backspace
                                : which == 1 ? TypedKey::Return
                                             : TypedKey::Back);
}
}

namespace platform::web {

void showScreenKeyboard(bool show) {
    EM_ASM(
        {
            if (Module.ludoPage) Module.ludoPage.keyboard(!!$0);
        },
        show);
}

}  // namespace platform::web
