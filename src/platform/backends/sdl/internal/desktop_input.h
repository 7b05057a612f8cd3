// Input of the desktop window for the engine: left mouse button and touch taps become
// clicks in design units (through the letterbox; taps in the margins are dropped),
// Escape and the Android back key become the back key, and typing goes to the text
// input that has the focus.
#pragma once

#include <SDL.h>

#include <functional>
#include <utility>

#include "platform/core/vec.h"
#include "platform/engine/engine.h"

namespace platform::sdl {

class DesktopInput {
  public:
    // `screenKeyboard` shows or hides the platform's own screen keyboard (may be unset).
    DesktopInput(Engine& engine, SDL_Window* window, std::function<void(bool)> screenKeyboard)
        : engine_(engine), window_(window), screenKeyboard_(std::move(screenKeyboard)) {}

    // Handles one event. Returns false when the event asks the game to end (the window
    // is closed).
    bool handle(const SDL_Event& event);
    // Shows or hides the on-screen keyboard (where there is one) with the focus.
    void followFocus();

  private:
    void click(float x, float y);
    void key(const SDL_KeyboardEvent& key);
    // Tab / Shift+Tab, the arrows and Enter or Space: the keyboard focus over the buttons.
    void focusKey(const SDL_KeyboardEvent& key);
    TextInput* focused() const;
    void endEditing(TextInput& input);

    Engine& engine_;
    SDL_Window* window_;
    std::function<void(bool)> screenKeyboard_;
    bool typing_ = false;
};

}  // namespace platform::sdl
