#include "platform/prefs/store_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <random>

#include "platform/prefs/empty_store.h"
#include "platform/prefs/store_layout.h"

namespace platform::sqlite_prefs {
namespace {

namespace fs = std::filesystem;

// A draft's name is the store's, this, and a random number.
constexpr const char* kDraftInfix = ".draft-";
// The files SQLite keeps beside a database, by the ending of their names.
constexpr const char* kSiblingEndings[] = {"-journal", "-wal", "-shm"};

fs::path withEnding(const fs::path& file, const char* ending) {
    return file.string() + ending;
}

void removeWithSiblings(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
    for (const char* ending : kSiblingEndings) fs::remove(withEnding(file, ending), ignored);
}

// A draft is being made while its maker holds the lock on it; a draft nobody holds was
// left by a start that was stopped, and a sibling file without its draft is left over.
bool leftByAStoppedStart(const fs::path& draft) {
    const int fd = open(draft.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

void removeStoppedDrafts(const fs::path& file) {
    const std::string prefix = file.filename().string() + kDraftInfix;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        for (const std::string ending : kSiblingEndings) {
            if (name.size() > ending.size() &&
                name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
                name.resize(name.size() - ending.size());
            }
        }
        if (leftByAStoppedStart(file.parent_path() / name)) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
}

// A new store's file under its draft name, locked while it lives, removed with its
// siblings unless it was published under the store's name.
class Draft {
  public:
    Draft(const std::string& name, const fs::path& file) : name_(name), file_(file) {
        // Made with the permissions SQLite gives a new database (mkstemp's would be
        // narrower), under a random name that no other start uses.
        std::random_device random;
        for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
            path_ = file.string() + kDraftInfix + std::to_string(random());
            fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) throw failure("creating its draft");
        flock(fd_, LOCK_EX);
    }
    ~Draft() {
        if (!published_) removeWithSiblings(path_);
        close(fd_);
    }
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;

    const fs::path& path() const { return path_; }

    // Writes `bytes` as the draft's content and makes them durable, through SQLite's own
    // file layer: the one its connections use, so that what stands in for the disk there
    // sees these writes too.
    void fill(const std::string& bytes) {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs)
            throw PrefsError(fileLabel(name_) + " cannot be set up (SQLite has no file layer)");
        auto storage = std::make_unique<unsigned char[]>(static_cast<size_t>(vfs->szOsFile));
        auto* f = reinterpret_cast<sqlite3_file*>(storage.get());
        errno = 0;
        int rc =
            vfs->xOpen(vfs, path_.c_str(), f, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) throw layerFailure(rc, errno, "opening its draft");
        rc = f->pMethods->xWrite(f, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (rc == SQLITE_OK) rc = f->pMethods->xSync(f, SQLITE_SYNC_NORMAL);
        const int systemError = errno;
        f->pMethods->xClose(f);
        if (rc != SQLITE_OK) throw layerFailure(rc, systemError, "writing its draft");
    }

    // Moves the finished draft to the store's name, durably. When a store of that name
    // appeared meanwhile (another start made it first), that one stays and the draft goes.
    void publish() {
        if (fsync(fd_) != 0) throw failure("saving its draft");
#if defined(RENAME_NOREPLACE)
        if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, file_.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST) return;
            if (errno != EINVAL && errno != ENOSYS) throw failure("naming it");
            // A file system without that kind of rename: a second name, then the draft's
            // name removed, does the same.
            if (link(path_.c_str(), file_.c_str()) != 0) {
                if (errno == EEXIST) return;
                throw failure("naming it");
            }
            unlink(path_.c_str());
        }
#else
        // No such rename nor hard links (the browser's file system, where one page at a
        // time opens the store): the draft takes the name unless a store has it.
        if (access(file_.c_str(), F_OK) == 0) return;
        if (rename(path_.c_str(), file_.c_str()) != 0) throw failure("naming it");
#endif
        published_ = true;
        const int folder = open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            fsync(folder);
            close(folder);
        }
    }

  private:
    PrefsError failure(const std::string& doing) const {
        return systemFailure(name_, file_.parent_path(), errno, doing);
    }
    // A failure SQLite's file layer reported, with the system's error when there was one.
    PrefsError layerFailure(int rc, int systemError, const std::string& doing) const {
        const int error = (rc & 0xff) == SQLITE_FULL ? ENOSPC
                          : systemError != 0         ? systemError
                                                     : EIO;
        return systemFailure(name_, file_.parent_path(), error, doing);
    }

    std::string name_;
    fs::path file_;
    fs::path path_;
    int fd_ = -1;
    bool published_ = false;
};

// A folder of its own in the system's temporary folder, removed with its content.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name) {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "ludo-prefs-XXXXXX").string();
        if (error || !mkdtemp(pattern.data())) {
            throw PrefsError(fileLabel(name) +
                             " cannot be checked (making a folder for a copy of it failed)");
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

bool hasRollbackJournal(const fs::path& file) {
    std::error_code error;
    return fs::exists(withEnding(file, "-journal"), error) || error;
}

bool plainlyOurs(const fs::path& file) {
    std::error_code error;
    if (hasRollbackJournal(file)) return false;
    const fs::path wal = withEnding(file, "-wal");
    if (fs::exists(wal, error) && (fs::file_size(wal, error) != 0 || error)) return false;
    if (error) return false;

    unsigned char header[100] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    return headerIsOursInWal(header);
}

void checkRecoveredCopy(const std::string& name, const fs::path& file) {
    ScratchFolder scratch(name);
    const fs::path copy = scratch.path() / "prefs";
    std::error_code error;
    fs::copy_file(file, copy, error);
    if (!error) fs::copy_file(withEnding(file, "-journal"), withEnding(copy, "-journal"), error);
    if (!error && fs::exists(withEnding(file, "-wal"))) {
        fs::copy_file(withEnding(file, "-wal"), withEnding(copy, "-wal"), error);
    }
    if (error) {
        throw PrefsError(fileLabel(name) + " cannot be checked (copying it: " + error.message() +
                         ")");
    }
    // Opening the copy for writing lets SQLite roll the interrupted change back there.
    Database db(name, copy, SQLITE_OPEN_READWRITE);
    checkLayout(db);
    checkIntact(db);
}

void createStore(const std::string& name, const fs::path& file) {
    removeStoppedDrafts(file);
    Draft draft(name, file);
    // The file SQLite makes of the layout (empty_store.h), with no journal or log beside it.
    draft.fill(emptyStoreImage());
    // A log or journal lying under the store's name without the store belongs to no file
    // (the store was removed by hand); left there, it would be read into the new store.
    if (!fs::exists(file)) {
        std::error_code ignored;
        for (const char* ending : kSiblingEndings) fs::remove(withEnding(file, ending), ignored);
    }
    draft.publish();
}

}  // namespace platform::sqlite_prefs
