// A SQLite file layer for tests that sits on the system's own and fails or stops on
// demand: a file that cannot be opened, a disk that fills up, a process killed at a
// chosen step of its writing. While it lives it is every new connection's default.
#pragma once

#include <sqlite3.h>

namespace platform::testing_vfs {

struct Faults {
    // Every open of a file fails, as for a file that cannot be opened.
    bool failOpen = false;
    // Writes fail as the system reports a full disk (SQLITE_FULL).
    bool diskFullOnWrite = false;
    // The disk is full as a real one is: what the files already hold may be rewritten,
    // but no file may grow (such a write fails with SQLITE_FULL).
    bool diskFullBeyondEnd = false;
    // The shared-memory file cannot grow, and the system's error says the disk is full.
    bool diskFullOnSharedMemory = false;
    // The process kills itself (SIGKILL) when it is about to make the file step of this
    // number (1 for the first): a write, sync, truncation or deletion of any file. 0: never.
    int killAtStep = 0;
    // The process kills itself at the first sync of a main database file (its pages are
    // written, the rollback journal beside it not yet removed). Only a child process should
    // ask for either kill.
    bool killAtFirstDatabaseSync = false;
};

class FaultyVfs {
  public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    Faults faults;
    // How many file steps were made since the layer was installed.
    int steps() const { return steps_; }

  private:
    friend struct Hooks;
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    int steps_ = 0;
};

}  // namespace platform::testing_vfs
