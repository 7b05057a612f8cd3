/*
 * Plays one parsed step on the SDL window. Clicks, taps, keys, text and quit become events pushed
 * into SDL's queue, while a capture request goes to the FrameCapture and a resize straight to the
 * window. One event variable serves for both a press and its release, which works because
 * SDL_PushEvent copies the event.
 */
#include "platform/backends/sdl/internal/timeline_playback.h"

#include <algorithm>

namespace platform::sdl {

namespace {

SDL_Keycode keycodeOf(const std::string& name) {
    if (name == "escape") return SDLK_ESCAPE;
    if (name == "back") return SDLK_AC_BACK;
    if (name == "return") return SDLK_RETURN;
    if (name == "tab") return SDLK_TAB;
    if (name == "left") return SDLK_LEFT;
    if (name == "right") return SDLK_RIGHT;
    if (name == "up") return SDLK_UP;
    if (name == "down") return SDLK_DOWN;
    // "backspace" lands here, as would a name with no line above, so a key added to the list in
    // parseStep needs its own line here too.
    return SDLK_BACKSPACE;
}

// Pushes `e` as a press and then as its release; `state` is the event's own state field.
void pressAndRelease(SDL_Event& e, Uint32 down, Uint32 up, Uint8& state) {
    e.type = down;
    state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = up;
    state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

}  // namespace

void playStep(const TimelineStep& step, SDL_Window* window, FrameCapture& capture) {
    SDL_Event e;
    // Zeroing keeps fields that no case sets, such as a key's modifiers and repeat count, at 0.
    SDL_zero(e);
    const Uint32 windowId = SDL_GetWindowID(window);
    switch (step.kind) {
        case TimelineStep::Kind::Click:
            e.button.windowID = windowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(step.x);
            e.button.y = static_cast<Sint32>(step.y);
            pressAndRelease(e, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, e.button.state);
            break;
        case TimelineStep::Kind::Tap: {
            int w = 1, h = 1;
            SDL_GetWindowSize(window, &w, &h);
            e.tfinger.windowID = windowId;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 1;
            // SDL gives finger positions as fractions of the window: x 100 in a width of 400
            // becomes 0.25. The floor of 1 keeps a zero size from being a divisor.
            e.tfinger.x = step.x / std::max(w, 1);
            e.tfinger.y = step.y / std::max(h, 1);
            e.tfinger.pressure = 1;
            e.type = SDL_FINGERDOWN;
            SDL_PushEvent(&e);
            e.type = SDL_FINGERUP;
            SDL_PushEvent(&e);
            break;
        }
        case TimelineStep::Kind::Key:
            e.key.windowID = windowId;
            e.key.keysym.sym = keycodeOf(step.text);
            e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
            pressAndRelease(e, SDL_KEYDOWN, SDL_KEYUP, e.key.state);
            break;
        case TimelineStep::Kind::Type:
            e.type = SDL_TEXTINPUT;
            e.text.windowID = windowId;
            // Text longer than the event's fixed buffer is cut to fit, with room kept for the
            // terminating null.
            SDL_strlcpy(e.text.text, step.text.c_str(), sizeof(e.text.text));
            SDL_PushEvent(&e);
            break;
        case TimelineStep::Kind::Capture:
            capture.requestCapture(step.text);
            break;
        case TimelineStep::Kind::Resize:
            SDL_SetWindowSize(window, static_cast<int>(step.x), static_cast<int>(step.y));
            break;
        case TimelineStep::Kind::Quit:
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            break;
    }
}

}  // namespace platform::sdl
