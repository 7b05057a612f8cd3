#include "platform/prefs/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/prefs/prefs_store.h"

namespace platform {
namespace {

std::string folderLabel(const std::string& folder) {
    return "the profile in \"" + folder + "\"";
}

PrefsError failure(const std::string& folder, int error, const std::string& doing) {
    const std::string problem = error == ENOSPC || error == EDQUOT
                                    ? "cannot be used: the disk holding it is full"
                                    : "cannot be used";
    return PrefsError(folderLabel(folder) + " " + problem + " (" + doing + ": " +
                      std::strerror(error) + ")");
}

}  // namespace

ProfileLock::ProfileLock(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw PrefsError(folderLabel(folder) +
                         " cannot be used (making its folder: " + error.message() + ")");
    }
    const std::string file = (fs::path(folder) / kFileName).string();
    // Not inherited by the programs the game starts (the desktop's opener), which may
    // outlive it.
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // In a folder that may not be written the lock is taken all the same, on a lock
    // file already there; the store then says what it cannot do.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd_ = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        // Nothing to lock where nothing can be made: the store's own open reports why.
        if (errno == EACCES || errno == EROFS || errno == EPERM) return;
        throw failure(folder, errno, "making its lock file");
    }
    int taken = 0;
    do {
        taken = flock(fd_, LOCK_EX | LOCK_NB);
    } while (taken != 0 && errno == EINTR);
    if (taken == 0) return;
    const int lockError = errno;
    close(fd_);
    fd_ = -1;
    if (lockError == EWOULDBLOCK)
        throw PrefsError(folderLabel(folder) +
                         " is in use by another running game; close that "
                         "game first, then start this one again");
    throw failure(folder, lockError, "locking it");
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) close(fd_);  // closing the file lets go of the lock
}

}  // namespace platform
