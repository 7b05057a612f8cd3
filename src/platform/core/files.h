// Files against the content root (the folder holding Assets/) and the data folder.
// Reading returns a result that says what failed; nothing here throws. A Files keeps no
// state but its root: its const members may be called from any thread (the sound
// device's thread reads clips through it) while the root is not changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/status.h"

namespace platform {

// A file's bytes, or why they could not be read.
struct ReadResult : Status {
    std::vector<uint8_t> bytes;
};

class Files {
  public:
    explicit Files(std::string contentRoot = ".") : root_(std::move(contentRoot)) {}
    const std::string& contentRoot() const { return root_; }
    void setContentRoot(std::string r) { root_ = std::move(r); }

    // A relative path is taken against the content root; an absolute one as it is.
    std::string resolve(const std::string& path) const;
    ReadResult readAll(const std::string& path) const;
    bool exists(const std::string& path) const;
    // True when the file is gone afterwards.
    bool remove(const std::string& path) const;
    // Writes to a temporary name beside the file, then renames it into place.
    bool writeAtomically(const std::string& path, const std::vector<uint8_t>& bytes) const;

  private:
    std::string root_;
};

// Where the content lies from the installed executable's folder ("../share/ludo" for
// bin/ludo and share/ludo under one prefix).
extern const char* const kContentFolderFromExecutable;

// The content root: $LUDO_CONTENT_ROOT; else the installed content folder beside the
// executable's (kContentFolderFromExecutable) when it holds Assets/Scenes; else the
// first of the executable's folder and its parents that holds Assets/Scenes (a build
// folder inside the sources); else the build's source folder.
std::string findContentRoot(const std::string& executablePath);

// The running program's file: what /proc/self/exe links to, which stays right when the
// program was started through PATH or a link; else `argv0` as it is.
std::string runningExecutable(const std::string& argv0);

}  // namespace platform
