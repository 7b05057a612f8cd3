// The keyboard of a web page for the SDL back end compiled for the browser: the page
// (web/page.js) focuses a hidden text field while a text input has the focus, so that a
// phone shows its on-screen keyboard, and hands what is typed there to the game as SDL
// events (the same path as a desktop keyboard). Outside a browser this does nothing.
#pragma once

namespace platform::sdl {

// Asks the page to show (true) or hide its on-screen keyboard.
void showScreenKeyboard(bool show);

}  // namespace platform::sdl
