// The game's side of its web page (web/page.js, which provides `Module.ludoPage`): the
// frames run from the browser's own frame callback, and the page learns when the first
// frame is up and when the game has closed.
#pragma once

#include <functional>

namespace platform::web {

// Runs `frame` once per browser frame (requestAnimationFrame), handing control back to
// the page between frames; returns at once. When `frame` returns false the loop stops
// and the page is told the game has closed. One loop per page.
void runEachBrowserFrame(std::function<bool()> frame);

// Tells the page that the first frame is on the screen.
void firstFrameShown();

}  // namespace platform::web
