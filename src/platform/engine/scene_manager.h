// Scene loading by exact name from "Assets/Scenes/<name>.json". A load is requested at
// any time and performed at the end of the frame: the current scene's objects go, the
// survivors stay, the file's objects are made and woken. An unknown name, or a file
// that cannot be read or parsed, is logged with what and where, and the current scene
// stays. One per engine, on its thread; it holds the engine, which owns it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/status.h"

namespace platform {

class Engine;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Requests a load at the end of this frame; the last request of a frame wins.
    void load(const std::string& name);
    const std::string& activeSceneName() const { return active_; }
    // Every load requested, in order (for the runner's dump).
    const std::vector<std::string>& requested() const { return requested_; }
    bool hasPending() const { return pending_.has_value(); }

    // Performs a pending load (engine, end of frame).
    void performPending();
    // Loads at once (the first scene of a run, and tests). Keeps the current scene on
    // failure, which the status says (what and where); never throws for a bad file. Not
    // from inside a frame's callbacks: those request load().
    Status loadNow(const std::string& name);
    // Whether the last load's parsed files are still kept: they are released in the
    // second frame after it, so that a load does not also pay for their release.
    bool keepsParsedFiles() const { return retired_ != nullptr; }
    // The scene file of a name.
    std::string pathOf(const std::string& name) const;

  private:
    Engine& engine_;
    std::string active_;
    std::optional<std::string> pending_;
    std::vector<std::string> requested_;
    // The last load's parsed files and the frames they are kept for (performPending counts).
    std::shared_ptr<void> retired_;
    int retiredFrames_ = 0;
};

}  // namespace platform
