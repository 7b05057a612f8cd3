// The desktop window runner: opens a resizable portrait window, runs the engine in real
// time (honouring the game's target frame rate and vertical sync), draws every frame
// through the letterbox and hands mouse, touch and keys to the engine, until the window
// is closed or the game quits.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/timeline.h"
#include "platform/engine/engine.h"

namespace platform::sdl {

// The status returned when there is no display to open a window on.
inline constexpr int kNoDisplayStatus = 3;
// The longest frame the game clock is advanced by: after a stall (a dragged window, a
// debugger) the game goes on from where it was instead of jumping ahead.
inline constexpr double kLongestFrame = 0.25;

struct DesktopConfig {
    std::string title = "Ludo";
    int windowWidth = 0, windowHeight = 0;  // 0: portrait, about 90 % of the usable height
    bool softwareRenderer = false;          // also chosen by SDL_RENDER_DRIVER=software
    std::string screenshotPath;             // save the frame at screenshotAfter, then quit
    double screenshotAfter = 2.0;           // seconds of game time since the window opened
    std::vector<TimelineStep> timeline;     // scripted input (tests)
    // Where the first frame's texts are kept for the next start, which renders them while
    // the game loads ("": neither kept nor read).
    std::string firstScreenTexts;
    // What the line on stderr advises when there is no display ("": the headless runner
    // in general).
    std::string noDisplayAdvice;
    // Called once, when the first frame is on the screen.
    std::function<void()> firstFrame;
    // Where the caller runs the frames itself (a web page's main loop, which must hand
    // control back to the browser every frame): runDesktop opens the window, gives this
    // the function that runs one frame (false once the run is over, the window then
    // closed) and returns 0 at once. Unset: runDesktop loops until the end.
    std::function<void(std::function<bool()> frame)> driveFrames;
    // Shows (true) or hides a screen keyboard that the platform keeps outside SDL (a web
    // page's), following the focus of the text inputs. Unset: there is none.
    std::function<void(bool shown)> screenKeyboard;
    // Whether, with no video driver asked for (SDL_VIDEODRIVER) and nothing Wayland can
    // connect to, SDL is told to try X11 alone (a Linux desktop's; a browser has neither
    // and a video driver of its own).
    bool x11WithoutWayland = true;
};

struct WindowSize {
    int width = 0, height = 0;
};

// The default window for a display whose usable area is that size: portrait at the
// design's aspect, 90 % of the usable height, narrowed to fit the usable width.
WindowSize defaultWindowSize(int usableWidth, int usableHeight);

// The game window and its renderer, or why they could not be opened. Opening one needs
// no engine: the start-up opens it while the game loads, so that the display's own start
// overlaps the game's. It closes when destroyed.
class DesktopWindow;
struct DesktopWindowDeleter {
    void operator()(DesktopWindow* window) const;
};
using OpenedWindow = std::unique_ptr<DesktopWindow, DesktopWindowDeleter>;
// Never null: a window that failed to open keeps the reason, which runDesktop reports.
// `threadsMayStart` is called once, before the window is made, when other threads may
// start: before SDL's video starts on a display asked for by name that is not X11's, and
// after it otherwise (or after it failed to start), since on X11 a thread that exists
// during that start slows it (the keyboard's compose table is read through stdio, which
// locks for every character once a process has a second thread). With
// config.firstScreenTexts set, the texts kept there are rendered on a thread of their own
// from then until runDesktop takes the window.
OpenedWindow openDesktopWindow(const DesktopConfig& config,
                               const std::function<void()>& threadsMayStart = {});

// Runs until the window closes or the game quits (or, with config.driveFrames, hands the
// frames to the caller). Returns 0, or 1 when the screenshot
// could not be saved, or kNoDisplayStatus (after one line on stderr pointing to the
// headless demo) when no window can be opened.
int runDesktop(Engine& engine, const DesktopConfig& config);
// The same in a window opened beforehand (with the same config).
int runDesktop(Engine& engine, const DesktopConfig& config, OpenedWindow window);

}  // namespace platform::sdl
