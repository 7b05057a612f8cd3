/*
 * Translates SDL events into engine input. Clicks and back presses are queued with the engine,
 * while typed text goes straight into the focused TextInput and other keys move or press the focus
 * when no field is being edited. The window loop passes its events to handle, whose false means
 * the window was closed, and then calls followFocus once a frame so that SDL's text input matches
 * the focus.
 */
#include "platform/backends/sdl/internal/desktop_input.h"

#include "platform/core/callback_boundary.h"
#include "platform/core/game_object.h"
#include "platform/draw/letterbox.h"
#include "platform/ui/text_editing.h"
#include "platform/ui/ui_widgets.h"

namespace platform::sdl {

bool DesktopInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // Taps arrive as finger events too; their copies as mouse events are skipped.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                click(event.button.x + 0.5f, event.button.y + 0.5f);
            break;
        case SDL_FINGERDOWN: {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            // SDL gives finger positions as fractions of the window: 0.5 across a window 400 wide
            // becomes x = 200.
            click(event.tfinger.x * w, event.tfinger.y * h);
            break;
        }
        case SDL_KEYDOWN:
            key(event.key);
            break;
        case SDL_TEXTINPUT:
            if (TextInput* input = focused())
                input->text = appendTyped(input->text, event.text.text, input->characterLimit);
            break;
        default:
            break;
    }
    return true;
}

void DesktopInput::click(float x, float y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A point with no place in the design area gives no value, and the click is dropped.
    if (auto at = Letterbox::fit(w, h).toDesign(x, y)) engine_.input().queueClick(*at);
}

// A focused field that is not shown counts as none, so keys then navigate instead of editing it
// unseen.
TextInput* DesktopInput::focused() const {
    GameObject* o = engine_.focusedInput.get();
    return o && o->shown() ? o->getComponent<TextInput>() : nullptr;
}

void DesktopInput::endEditing(TextInput& input) {
    // The focus is cleared before submit runs, so a callback that focuses another field keeps that
    // focus. The copied text likewise stays as it was if the callback changes the field.
    engine_.focusedInput.reset();
    const std::string text = input.text;
    runGuarded(engine_.log(), "TextInput end edit", [&] { input.submit(text); });
}

void DesktopInput::key(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    TextInput* input = focused();
    if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
        // Without this, holding the key would end the typing and then, on its first repeat, also
        // queue a back press.
        if (key.repeat) return;
        // As on a phone, the first back press while typing only ends the typing.
        if (input)
            endEditing(*input);
        else
            engine_.input().queueBackKey();
        return;
    }
    if (!input) {
        focusKey(key);
        return;
    }
    if (code == SDLK_TAB) {
        endEditing(*input);
        focusKey(key);
    } else if (code == SDLK_BACKSPACE) {
        input->text = withoutLastCharacter(input->text);
    } else if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
        endEditing(*input);
    } else if (code == SDLK_v && (key.keysym.mod & KMOD_CTRL)) {
        if (char* pasted = SDL_GetClipboardText()) {
            input->text = appendTyped(input->text, pasted, input->characterLimit);
            // SDL hands over the clipboard text as its own allocation, which the caller must free.
            SDL_free(pasted);
        }
    }
}

void DesktopInput::followFocus() {
    const bool want = focused() != nullptr;
    // Acts on a change only, wherever it came from: a click, Tab, a submit or the field being
    // hidden.
    if (want == typing_) return;
    typing_ = want;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    if (screenKeyboard_) screenKeyboard_(want);
}

}  // namespace platform::sdl

namespace platform::sdl {

void DesktopInput::focusKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_TAB:
            engine_.focusNext((key.keysym.mod & KMOD_SHIFT) != 0);
            break;
        case SDLK_LEFT:
            // Directions are x, y with y growing downwards, so up is {0, -1}.
            engine_.focusToward({-1, 0});
            break;
        case SDLK_RIGHT:
            engine_.focusToward({1, 0});
            break;
        case SDLK_UP:
            engine_.focusToward({0, -1});
            break;
        case SDLK_DOWN:
            engine_.focusToward({0, 1});
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            // A held key presses once, while held Tab and arrow keys go on moving the focus.
            if (!key.repeat) engine_.clickFocused();
            break;
        default:
            break;
    }
}

}  // namespace platform::sdl
