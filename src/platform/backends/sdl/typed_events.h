// Typing that reaches the game from outside SDL's own keyboard (a web page's screen
// keyboard), handed to the window as SDL events: the same path as a desktop keyboard's.
// No SDL types appear here. Call on the thread that runs the window, between frames.
#pragma once

namespace platform::sdl {

// Text typed (UTF-8), cut into pieces of SDL's text event size on character boundaries.
// Null or empty: nothing.
void pushTypedText(const char* utf8);

// The keys a screen keyboard presses for the game: the back gesture is the back key.
enum class TypedKey { Backspace, Return, Back };
// One press and release of `key`.
void pushTypedKey(TypedKey key);

}  // namespace platform::sdl
