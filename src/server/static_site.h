// The files of a static site (the web build) under one folder, found from a request's
// target without ever leaving the folder: the target is percent-decoded once, its query
// dropped, and refused when any segment is "." or "..", or holds a NUL, a backslash or
// a control character; the file found must lie, symbolic links resolved, inside the
// folder. "/" and folders give their index.html.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class StaticSite {
  public:
    // Throws std::runtime_error when `root` is not a folder.
    explicit StaticSite(const std::filesystem::path& root);

    // The file a GET of `target` serves, or nullopt (404).
    std::optional<std::filesystem::path> resolve(std::string_view target) const;
    // The Content-Type of a file, by its extension.
    static std::string_view contentType(const std::filesystem::path& file);

  private:
    std::filesystem::path root_;  // canonical
};

}  // namespace server
