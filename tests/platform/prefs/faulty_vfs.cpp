/*
 * Puts a layer between SQLite and the system's file layer that passes calls on, except where the
 * current faults ask for a failure or a kill. The constructor registers a table of static
 * functions as SQLite's default; opening a file then gives it a second table, through which its
 * reads, writes and locks come. These functions reach the faults, the step counter and the system
 * layer through one global pointer. Connections opened through the layer must therefore be closed
 * before it is destroyed.
 */
#include "faulty_vfs.h"

#include <signal.h>

#include <cerrno>
#include <stdexcept>

namespace platform::testing_vfs {

namespace {

// The installed layer, or null when there is none. The functions below use it without a check, so
// it must be set for as long as SQLite can call them.
FaultyVfs* active = nullptr;

// A file of this layer: its own header, followed by the system layer's file.
struct File {
    // Must stay the first member: SQLite knows the file only as a sqlite3_file, and the casts back
    // to File rely on both having the same address.
    sqlite3_file base;
    // Points into the same block of memory, just behind this struct. SQLite owns that block, so
    // nothing is freed here.
    sqlite3_file* real;
    bool mainDatabase;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

}  // namespace

// The layer's entry points; a friend of FaultyVfs for its counters.
struct Hooks {
    // Counts one file step and kills the process when it is the one asked for.
    static void step() {
        // Counted before the operation is made: with killAtStep at 3, two steps have been done and
        // the third has not. Counting begins at 1, so a killAtStep of 0 matches nothing.
        ++active->steps_;
        if (active->faults.killAtStep == active->steps_) raise(SIGKILL);
    }

    static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
    static int read(sqlite3_file* f, void* to, int n, sqlite3_int64 at) {
        return real(f)->pMethods->xRead(real(f), to, n, at);
    }
    static int write(sqlite3_file* f, const void* from, int n, sqlite3_int64 at) {
        // Comes before the disk-full checks, so a write that is refused counts as a step too.
        step();
        if (active->faults.diskFullOnWrite) return SQLITE_FULL;
        if (active->faults.diskFullBeyondEnd) {
            sqlite3_int64 size = 0;
            // A write may end exactly at the file's end. In a file of 8192 bytes, 4096 bytes at
            // 4096 pass, while 4096 bytes at 8192 would reach 12288 and are refused. A size that
            // cannot be read counts as full.
            if (real(f)->pMethods->xFileSize(real(f), &size) != SQLITE_OK || at + n > size)
                return SQLITE_FULL;
        }
        return real(f)->pMethods->xWrite(real(f), from, n, at);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        step();
        return real(f)->pMethods->xTruncate(real(f), size);
    }
    static int sync(sqlite3_file* f, int flags) {
        step();
        // The kill comes before the real sync, so the database pages have been handed to the
        // system but not yet forced to disk. Syncs of journals and logs pass by this check.
        if (active->faults.killAtFirstDatabaseSync && reinterpret_cast<File*>(f)->mainDatabase)
            raise(SIGKILL);
        return real(f)->pMethods->xSync(real(f), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return real(f)->pMethods->xFileSize(real(f), size);
    }
    static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) {
        return real(f)->pMethods->xUnlock(real(f), level);
    }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int deviceCharacteristics(sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    }
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        // Goes with lastError(), which reports ENOSPC under the same fault; SQLite's code alone
        // would not say that the disk is full.
        if (active->faults.diskFullOnSharedMemory) return SQLITE_IOERR_SHMSIZE;
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
    }

    // The order must match the fields of sqlite3_io_methods. Version 2 includes the shared-memory
    // functions that write-ahead logging needs. The two nulls are the memory-mapping functions of
    // version 3, which SQLite does not call at version 2.
    static constexpr sqlite3_io_methods kMethods = {2,
                                                    close,
                                                    read,
                                                    write,
                                                    truncate,
                                                    sync,
                                                    fileSize,
                                                    lock,
                                                    unlock,
                                                    checkReservedLock,
                                                    fileControl,
                                                    sectorSize,
                                                    deviceCharacteristics,
                                                    shmMap,
                                                    shmLock,
                                                    shmBarrier,
                                                    shmUnmap,
                                                    nullptr,
                                                    nullptr};

    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        // SQLite closes a file after a failed open only if its methods are set. Clearing them
        // first keeps close() from being called on a file whose real part was not opened.
        file->base.pMethods = nullptr;
        if (active->faults.failOpen) return SQLITE_CANTOPEN;
        // The system's file lives right behind this header, in the extra room that the constructor
        // asks for in szOsFile.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->mainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        const int rc = active->real_->xOpen(active->real_, name, file->real, flags, outFlags);
        // Tests the methods and not the result code: an open can fail and still leave a file that
        // must be closed, and then close() has to reach the system layer.
        if (file->real->pMethods) file->base.pMethods = &kMethods;
        return rc;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        // Deletions are steps too, so a kill can land just before a rollback journal is removed.
        step();
        return active->real_->xDelete(active->real_, name, syncDir);
    }
    static int access(sqlite3_vfs*, const char* name, int flags, int* out) {
        return active->real_->xAccess(active->real_, name, flags, out);
    }
    static int fullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
        return active->real_->xFullPathname(active->real_, name, n, out);
    }
    static int randomness(sqlite3_vfs*, int n, char* out) {
        return active->real_->xRandomness(active->real_, n, out);
    }
    static int sleep(sqlite3_vfs*, int microseconds) {
        return active->real_->xSleep(active->real_, microseconds);
    }
    static int currentTime(sqlite3_vfs*, double* out) {
        return active->real_->xCurrentTime(active->real_, out);
    }
    static int lastError(sqlite3_vfs*, int n, char* out) {
        if (active->faults.diskFullOnSharedMemory) return ENOSPC;
        return active->real_->xGetLastError(active->real_, n, out);
    }
    static int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
        return active->real_->xCurrentTimeInt64(active->real_, out);
    }
};

FaultyVfs::FaultyVfs() {
    // Thrown before anything is registered, so the layer already installed stays in force.
    if (active) throw std::logic_error("only one faulty file layer at a time");
    // Must come before the registration below. Afterwards the default would be this layer itself,
    // and its functions would call themselves without end.
    real_ = sqlite3_vfs_find(nullptr);
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for a file, so the sum has to hold both the header and the
    // system's file. If the header takes 24 bytes and the system's file 120, it asks for 144.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "faulty";
    vfs_.xOpen = Hooks::open;
    vfs_.xDelete = Hooks::remove;
    vfs_.xAccess = Hooks::access;
    vfs_.xFullPathname = Hooks::fullPathname;
    vfs_.xRandomness = Hooks::randomness;
    vfs_.xSleep = Hooks::sleep;
    vfs_.xCurrentTime = Hooks::currentTime;
    vfs_.xGetLastError = Hooks::lastError;
    vfs_.xCurrentTimeInt64 = Hooks::currentTimeInt64;
    // Set before registering, so the functions have their layer as soon as SQLite can reach them.
    // The 1 below makes this layer the default.
    active = this;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultyVfs::~FaultyVfs() {
    // Taken out of SQLite's list before the pointer is cleared, the reverse of the constructor's
    // order. After that a new layer can be made.
    sqlite3_vfs_unregister(&vfs_);
    active = nullptr;
}

}  // namespace platform::testing_vfs
