// A fresh folder under the system's temporary folder, made for one test or one run and
// removed afterwards: its name is its own, so suites running side by side never meet.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_support {

class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "ludo-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// This test process's own folder, made at the first call and removed at its exit.
inline const std::string& runFolder() {
    static const TempFolder folder("ludo-run");
    return folder.path();
}

}  // namespace testing_support
