#include "platform/prefs/sqlite_connection.h"

#include <cerrno>
#include <cstring>

namespace platform::sqlite_prefs {
namespace {

// How long a read or write waits for another program's lock before it gives up.
constexpr int kBusyTimeoutMs = 1000;

bool diskFull(int code, int systemErrno) {
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL) return true;
    // SQLite reports a failed grow of its shared-memory or log file as an I/O error; the
    // system's own error tells a full disk (or a used-up quota) from a failing one.
    return (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) &&
           (systemErrno == ENOSPC || systemErrno == EDQUOT);
}

std::string diskFullProblem(const std::filesystem::path& folder) {
    return "cannot be written: the disk holding \"" + folder.string() + "\" is full";
}

// What an SQLite result code means for the file, in words for the player's log.
std::string problemOf(int code, int systemErrno, const std::filesystem::path& folder) {
    if (diskFull(code, systemErrno)) return diskFullProblem(folder);
    if (code == SQLITE_READONLY_ROLLBACK) {
        return "holds an interrupted change that must be rolled back, and it may not be written";
    }
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return "is not a SQLite database";
        case SQLITE_CORRUPT:
            return "is damaged";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "is locked by another program";
        case SQLITE_CANTOPEN:
            return "cannot be opened";
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return "may not be written";
        case SQLITE_IOERR:
            return "cannot be read or written (input/output error)";
        default:
            return "cannot be used";
    }
}

}  // namespace

std::string fileLabel(const std::string& name) {
    return "preferences file \"" + name + "\"";
}

PrefsError systemFailure(const std::string& name, const std::filesystem::path& folder, int error,
                         const std::string& doing) {
    const std::string problem =
        error == ENOSPC || error == EDQUOT ? diskFullProblem(folder) : "cannot be set up";
    return PrefsError(fileLabel(name) + " " + problem + " (" + doing + ": " + std::strerror(error) +
                      ")");
}

Database::Database(std::string name, const std::filesystem::path& file, int flags)
    : name_(std::move(name)), folder_(file.parent_path()) {
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        return;
    }
    // SQLite hands out a handle even when opening fails, and no destructor runs for a
    // constructor that throws: the handle is closed here, after its error was read.
    try {
        fail("opening it");
    } catch (...) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

void Database::fail(const std::string& doing) const {
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    const int systemErrno = db_ ? sqlite3_system_errno(db_) : 0;
    const std::string detail = db_ ? sqlite3_errmsg(db_) : "out of memory";
    failedForAFullDisk_ = diskFull(code, systemErrno);
    throw PrefsError(fileLabel(name_) + " " + problemOf(code, systemErrno, folder_) + " (" + doing +
                     ": " + detail + ")");
}

int64_t queryInt(const Database& db, const char* sql, const std::string& doing) {
    Statement statement(db, sql, doing);
    if (!statement.step(doing)) db.fail(doing);
    return statement.columnInt(0);
}

}  // namespace platform::sqlite_prefs
