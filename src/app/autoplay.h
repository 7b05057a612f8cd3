// Plays the seats that people play: whenever the die button takes a click it is
// clicked, and whenever a highlighted piece takes a click the first one is clicked.
// Computer-played seats act by themselves. Writes each turn to `out` as it happens.
#pragma once

#include <ostream>

#include "platform/engine/engine.h"

namespace app {

// Runs frames for `seconds` of game time.
void autoplay(platform::Engine& engine, double seconds, std::ostream& out);

// Clicks a button the way a person would: at its centre, through the input of the next
// frame; when something else lies on top there, the button is clicked directly.
void clickButton(platform::Engine& engine, platform::Button& button);

}  // namespace app
