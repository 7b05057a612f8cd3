// The game's side of its web page (web/page.js, which provides `Module.ludoPage`): the
// frames run from the browser's own frame callback, the game waits for the page to have
// read the saved data, and the page learns when the first frame is up, when the game has
// closed and when it could not start.
#pragma once

#include <functional>
#include <string>

namespace platform::web {

// Runs `frame` once per browser frame (requestAnimationFrame), handing control back to
// the page between frames; returns at once. When `frame` returns false the loop stops
// and the page is told the game has closed. One loop per page.
void runEachBrowserFrame(std::function<bool()> frame);

// Tells the page that the first frame is on the screen.
void firstFrameShown();

// Asks the page for the saved data folder and returns at once. The page reads it from the
// browser's storage beside the start, then calls `then` from a task of its own: with true
// when the folder holds what was saved, with false when the browser keeps nothing (the
// game then plays from memory). Never called in a second tab of the game, nor when the
// storage could not be read (the page says so instead). One wait per page.
void whenSavedDataRead(std::function<void(bool kept)> then);

// Tells the page that the game could not start, and why (a line for the player).
void startFailed(const std::string& why);

}  // namespace platform::web
