// The keyboard of the web page (web/page.js): the page focuses a hidden text field while
// a text input has the focus, so that a phone shows its on-screen keyboard, and hands
// what is typed there to the game (ludo_page_type, ludo_page_key) as the SDL back end's
// typed events. Main thread only.
#pragma once

namespace platform::web {

// Asks the page to show (true) or hide its on-screen keyboard: the window's
// DesktopConfig::screenKeyboard in the browser.
void showScreenKeyboard(bool show);

}  // namespace platform::web
