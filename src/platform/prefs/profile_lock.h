// One running game per profile folder. The game holds an OS lock (flock) on the file
// "profile.lock" in its data folder for as long as it runs; the system lets go of the lock
// when the process ends, however it ends, so a game that crashed or was killed never
// blocks the next start. The file itself means nothing and stays where it is.
#pragma once

#include <string>

namespace platform {

class ProfileLock {
  public:
    // The lock file's name in the folder.
    static constexpr const char* kFileName = "profile.lock";

    // Takes the lock of `folder`, making the folder and the lock file when they are
    // missing. Throws PrefsError naming the folder: "... is in use by another running
    // game" when another process holds the lock (the folder is then left as it was), or
    // what keeps the folder or its lock file from being made.
    explicit ProfileLock(const std::string& folder);
    // Lets go of the lock.
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace platform
