// A scripted list of input events for tests of the real window: at given seconds of
// game time, push a mouse click at a window position, a key, typed text, a frame
// capture, a change of the window's size or a quit into SDL's own event queue, so they
// travel the same path as a person's input. Written as "T click X Y; T tap X Y;
// T key escape; T type TEXT; T capture PATH; T resize W H; T quit" (positions in window
// coordinates, steps in time order; a tap is a finger on a touch screen).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::sdl {

struct TimelineStep {
    enum class Kind { Click, Tap, Key, Type, Capture, Resize, Quit };
    double at = 0;
    Kind kind = Kind::Quit;
    float x = 0, y = 0;  // Click, Tap; Resize: the new width and height
    // Key: "escape", "back", "return", "backspace", "tab", "left", "right", "up", "down";
    // Type: text; Capture: path.
    std::string text;
};

// The steps of `text`, or nullopt with the reason in `error`.
std::optional<std::vector<TimelineStep>> parseTimeline(const std::string& text, std::string& error);

}  // namespace platform::sdl
