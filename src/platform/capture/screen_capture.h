// Screen capture into a PNG file in the app's data folder, the way a phone captures its
// screen: the game asks during a frame, the call returns at once, and the file appears at
// the end of that frame, after it has been drawn. A file that exists is always whole: it
// is written under a temporary name and renamed into place.
//
// Use: services().facilities.find<platform::ScreenCapture>(), then
// captureScreenshot("ScreenshotLudo.png") and watch for the file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/reflect/json.h"

namespace platform {

class AppServices;
class Engine;
class Log;

// The back end's side of a capture: whatever draws the frame (the desktop window, or an
// offscreen software drawing of the same frame for the headless back end).
class FrameSource {
  public:
    virtual ~FrameSource() = default;
    // Has the frame being made now written as a PNG at `path` once it is drawn, at the end
    // of this frame. The file appears whole or not at all (a temporary file renamed into
    // place); a failure then is the back end's to log. Returns false, with the reason in
    // `error`, when nothing can picture the frame.
    virtual bool requestFrame(const std::string& path, std::string& error) = 0;
};

// Whether `name` names a file directly inside a folder: not empty, not "." or "..", and
// with no folder separator. Screenshot names must be such names.
bool isPlainFileName(const std::string& name);

// The path of `fileName` in the app's data folder: data folder + "/" + name, with a
// relative data folder taken from the working folder (as the rest of the app takes it).
// "" when the app has no data folder.
std::string dataFilePath(const AppServices& app, const std::string& fileName);

class ScreenCapture {
  public:
    ScreenCapture(const AppServices& app, Log& log, std::shared_ptr<FrameSource> frames);

    // Asks for the frame being made now to be written, once drawn, as `fileName` in the
    // app's data folder (an existing file of that name is replaced when the new one is
    // whole). Returns at once. Returns false, after logging why, when the name is not a
    // plain file name, the app has no data folder, or nothing can picture the frame.
    bool captureScreenshot(const std::string& fileName);

    // Every capture asked for, in order, with where it goes or why it was refused.
    nlohmann::json record() const { return requests_; }

  private:
    const AppServices& app_;
    Log& log_;
    std::shared_ptr<FrameSource> frames_;
    nlohmann::json requests_ = nlohmann::json::array();
};

// Installs a ScreenCapture over `frames` into the engine's facilities and records its
// requests for the runner's dump under "captures".
void installScreenCapture(Engine& engine, std::shared_ptr<FrameSource> frames);

}  // namespace platform
