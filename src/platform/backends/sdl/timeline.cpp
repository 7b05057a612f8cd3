/*
 * Turns a script of timed commands into a list of steps. parseTimeline cuts the text at each ';',
 * trims the piece and hands it to parseStep, which fills one step or writes the reason to the
 * error string. The first bad piece ends the parse and no steps come back, so a caller gets the
 * whole script or nothing.
 */
#include "platform/backends/sdl/timeline.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace platform::sdl {

namespace {

bool parseStep(const std::string& source, TimelineStep& step, std::string& error) {
    std::istringstream in(source);
    std::string kind;
    if (!(in >> step.at) || step.at < 0 || !(in >> kind)) {
        error = "\"" + source + "\": expected SECONDS COMMAND";
        return false;
    }
    std::string rest;
    // "1.5 click 20 30" leaves "20 30" here. Inner spaces stay, so typed text and paths may hold
    // them, though not a ';'. A command without an argument leaves this empty.
    std::getline(in >> std::ws, rest);
    if (kind == "click" || kind == "tap" || kind == "resize") {
        std::istringstream xy(rest);
        std::string extra;
        const bool resize = kind == "resize";
        // Reading a third word has to fail, so "1 click 5 6 7" is refused. The size bounds also
        // hold for the fractions that playback later cuts to whole pixels.
        if (!(xy >> step.x >> step.y) || (xy >> extra) ||
            (resize && !(step.x >= 1 && step.y >= 1 && step.x <= 8192 && step.y <= 8192))) {
            error =
                "\"" + source + "\": " + kind + (resize ? " needs W H (1 to 8192)" : " needs X Y");
            return false;
        }
        step.kind = resize            ? TimelineStep::Kind::Resize
                    : kind == "click" ? TimelineStep::Kind::Click
                                      : TimelineStep::Kind::Tap;
    } else if (kind == "key") {
        static const char* const kKeys[] = {"escape", "back",  "return", "backspace", "tab",
                                            "left",   "right", "up",     "down"};
        if (std::find(std::begin(kKeys), std::end(kKeys), rest) == std::end(kKeys)) {
            error = "\"" + source +
                    "\": key is escape, back, return, backspace, tab, left, right, up or down";
            return false;
        }
        step.kind = TimelineStep::Kind::Key;
        step.text = rest;
    } else if (kind == "type" || kind == "capture") {
        if (rest.empty()) {
            error = "\"" + source + "\": " + kind + " needs a value";
            return false;
        }
        step.kind = kind == "type" ? TimelineStep::Kind::Type : TimelineStep::Kind::Capture;
        step.text = rest;
    } else if (kind == "quit" && rest.empty()) {
        step.kind = TimelineStep::Kind::Quit;
    } else {
        error = "\"" + source + "\": unknown command";
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<TimelineStep>> parseTimeline(const std::string& text,
                                                       std::string& error) {
    std::vector<TimelineStep> steps;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ';')) {
        const auto first = part.find_first_not_of(" \t\n");
        // Blank pieces are skipped: "1 quit;" gives one step, and blank text gives an empty list,
        // not nullopt.
        if (first == std::string::npos) continue;
        const auto last = part.find_last_not_of(" \t\n");
        TimelineStep step;
        if (!parseStep(part.substr(first, last - first + 1), step, error)) return std::nullopt;
        // Equal times pass and keep their written order; "2 quit; 1 key up" is refused because 1
        // is less than 2.
        if (!steps.empty() && step.at < steps.back().at) {
            error = "\"" + part + "\": steps must be in time order";
            return std::nullopt;
        }
        steps.push_back(step);
    }
    return steps;
}

}  // namespace platform::sdl
