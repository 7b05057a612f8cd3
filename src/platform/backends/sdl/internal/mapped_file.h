// A whole file mapped read-only into memory, for fonts: the font engine then reads its
// tables and glyphs from memory instead of seeking and reading the file thousands of
// times. Unmapped on destruction.
#pragma once

#include <cstddef>
#include <string>

namespace platform::sdl {

class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps `path`; false (with the reason in `error`) when it cannot be opened or is
    // empty. A file mapped before is unmapped first.
    bool open(const std::string& path, std::string& error);
    const void* data() const { return data_; }
    size_t size() const { return size_; }

  private:
    void close();

    void* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace platform::sdl
