/*
 * Maps a whole regular file read-only into memory, so its bytes can be read through a pointer
 * without a copy. Opening drops any earlier mapping first and sets the pointer and size only once
 * the new one has succeeded, so a failed open leaves the object empty.
 */
#include "platform/backends/sdl/internal/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::sdl {

MappedFile::~MappedFile() {
    close();
}

void MappedFile::close() {
    if (data_) munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

bool MappedFile::open(const std::string& path, std::string& error) {
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // A mapping cannot have length zero, so empty files are refused here along with directories
    // and devices.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        error = path + ": not a readable, non-empty file";
        ::close(fd);
        return false;
    }
    void* data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // Kept before the descriptor is closed, since closing may change errno.
    const int mapError = errno;
    ::close(fd);  // the mapping stays valid without the descriptor
    if (data == MAP_FAILED) {
        error = path + ": " + std::strerror(mapError);
        return false;
    }
    data_ = data;
    size_ = static_cast<size_t>(info.st_size);
    return true;
}

}  // namespace platform::sdl
