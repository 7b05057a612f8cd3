// Plays the seats that people play: whenever the die button takes a click it is
// clicked, and whenever a highlighted piece takes a click the first one is clicked.
// Computer-played seats act by themselves. Writes each turn to `out` as it happens.
#pragma once

#include <memory>
#include <ostream>

#include "platform/engine/engine.h"

namespace app {

// Runs frames for `seconds` of game time.
void autoplay(platform::Engine& engine, double seconds, std::ostream& out);

// The same play one frame at a time, so that several engines may take their frames in
// turn. `engine` and `out` must outlive it.
class Autoplay {
  public:
    Autoplay(platform::Engine& engine, double seconds, std::ostream& out);
    ~Autoplay();
    // Plays one frame; false (and nothing done) once the time is up, the match is over
    // or the game has quit.
    bool frame();

  private:
    class MatchView;
    platform::Engine& engine_;
    std::ostream& out_;
    double end_;
    double decidedAt_ = -1;
    std::unique_ptr<MatchView> view_;
};

// Clicks a button the way a person would: at its centre, through the input of the next
// frame; when something else lies on top there, the button is clicked directly.
void clickButton(platform::Engine& engine, platform::Button& button);

}  // namespace app
