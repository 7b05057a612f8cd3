// A back end's capture of its frames into PNG files, for sharing a screenshot and for
// tests. Back ends make them: the desktop window's (installed by the desktop runner into
// the engine's facilities) and an offscreen one that draws the engine into memory, with
// no display and no window (backends/sdl/offscreen_capture.h, for headless runs).
//
// Use: the game asks through platform::ScreenCapture (screen_capture.h), whose frame
// source hands the request to the FrameCapture in the engine's facilities (the desktop
// runner installs the window's while it runs). Tests and tools call capturePng(path,
// error) for a picture now, or requestCapture(path) to have the next drawn frame
// written, the way a phone's screen capture works.
#pragma once

#include <string>
#include <vector>

#include "platform/capture/screen_capture.h"
#include "platform/core/log.h"

namespace platform {

class FrameCapture : public FrameSource {
  public:
    virtual ~FrameCapture() = default;

    // Draws the engine as it stands now and writes the design area (no letterbox
    // margins) as a PNG to `path`, under a temporary name renamed into place. False,
    // with the reason in `error`. Call it between frames, not from inside a draw.
    virtual bool capturePng(const std::string& path, std::string& error) = 0;

    // Asks for the next frame to be written to `path`; the call returns at once and the
    // file appears after that frame is drawn (see performPending).
    void requestCapture(const std::string& path) { pending_.push_back(path); }
    bool hasPending() const { return !pending_.empty(); }
    // The ScreenCapture side: the same as requestCapture; never refuses.
    bool requestFrame(const std::string& path, std::string&) override {
        requestCapture(path);
        return true;
    }
    // Writes every requested capture; a failure is written to `log`. The desktop runner
    // calls it after each frame is drawn; a back end without a window calls it after
    // each engine step (for instance from Engine::setAfterDraw).
    void performPending(Log& log);

    // Size in pixels of the pictures this capture writes.
    virtual int width() const = 0;
    virtual int height() const = 0;

  protected:
    // Writes the frame just drawn (the window) or draws one (offscreen).
    virtual bool captureDrawn(const std::string& path, std::string& error) = 0;

  private:
    std::vector<std::string> pending_;
};

}  // namespace platform
