// The preferences store kept in an SQLite file: one table of typed values, in WAL mode, each
// set committed before it returns. A file is only ever used when it is a store of ours (or
// empty); anything else is reported and left exactly as it was. A new store is made whole
// before it gets its name, and an interrupted change of ours is rolled back. The log is
// copied into the file every few dozen changes, so it stays small however long the game
// runs, and a change that a full disk refuses is tried once more after such a copy: the
// log's own file then has room for it.
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "platform/prefs/prefs_store.h"
#include "platform/prefs/sqlite_connection.h"
#include "platform/prefs/store_files.h"
#include "platform/prefs/store_layout.h"

namespace platform {
namespace {

using namespace sqlite_prefs;

constexpr const char* kIntType = "int";
constexpr const char* kStringType = "string";

// The log is copied into the file once it holds this many pages (a saved match is one or
// two), and its file is cut back to kLogFileLimit bytes when it had grown beyond them.
constexpr int kCheckpointPages = 64;
constexpr int kLogFileLimit = 512 * 1024;

class SqlitePrefsStore : public PrefsStore {
  public:
    // `checkFirst`: the file has not been inspected (read-only, or on a copy), so it is
    // checked here before anything is written.
    SqlitePrefsStore(const std::string& name, const std::filesystem::path& file, bool checkFirst)
        : db_(name, file, SQLITE_OPEN_READWRITE) {
        db_.exec("PRAGMA synchronous = NORMAL", "setting it up");
        const std::string log = "PRAGMA wal_autocheckpoint = " + std::to_string(kCheckpointPages) +
                                "; PRAGMA journal_size_limit = " + std::to_string(kLogFileLimit);
        db_.exec(log.c_str(), "setting it up");
        setUp(checkFirst);
    }

    bool hasKey(const std::string& key) const override { return read(key).has_value(); }

    int32_t getInt(const std::string& key) const override {
        const std::optional<PrefValue> value = read(key);
        const int32_t* number = value ? std::get_if<int32_t>(&*value) : nullptr;
        return number ? *number : 0;
    }

    std::string getString(const std::string& key) const override {
        const std::optional<PrefValue> value = read(key);
        const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
        return text ? *text : "";
    }

    void setInt(const std::string& key, int32_t value) override { write(key, value); }
    void setString(const std::string& key, const std::string& value) override { write(key, value); }

    void deleteKey(const std::string& key) override {
        const std::string doing = "deleting \"" + key + "\"";
        withRoomRetried([&] {
            Statement statement(db_, "DELETE FROM prefs WHERE key = ?1", doing);
            statement.bind(1, key);
            statement.step(doing);
        });
    }

    void transaction(const std::function<void()>& changes) override {
        if (inTransaction_) {
            changes();  // part of the transaction already open
            return;
        }
        withRoomRetried([&] {
            db_.exec("BEGIN IMMEDIATE", "starting a change");
            inTransaction_ = true;
            try {
                changes();
                db_.exec("COMMIT", "saving a change");
            } catch (...) {
                inTransaction_ = false;
                if (db_.inTransaction())
                    sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            inTransaction_ = false;
        });
    }

    std::map<std::string, PrefValue> all() const override {
        const std::string doing = "reading all values";
        Statement statement(db_, "SELECT key, type, value FROM prefs ORDER BY key", doing);
        std::map<std::string, PrefValue> values;
        while (statement.step(doing)) {
            std::string key = statement.columnText(0);
            values.emplace(key, decode(statement, key));
        }
        return values;
    }

  private:
    // Switches the file to WAL and, under the write lock, checks it again (whole, when
    // `checkFirst`) and creates the table when it is empty. Taking the write lock here also
    // reports a long-held lock at once. A file that was not inspected before is already in
    // WAL mode (its header says so), and taking the lock, checking and rolling back writes
    // nothing to it.
    void setUp(bool checkFirst) {
        if (!checkFirst) {
            Statement mode(db_, "PRAGMA journal_mode = WAL", "setting it up");
            if (!mode.step("setting it up") || mode.columnText(0) != "wal") {
                throw PrefsError(fileLabel(db_.name()) +
                                 " cannot be switched to write-ahead logging");
            }
        }
        db_.exec("BEGIN IMMEDIATE", "taking its write lock");
        try {
            const Layout layout = checkLayout(db_);
            if (checkFirst) checkIntact(db_);
            if (layout == Layout::kEmpty) setUpEmpty(db_);
            db_.exec("COMMIT", "setting it up");
        } catch (...) {
            sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::optional<PrefValue> read(const std::string& key) const {
        const std::string doing = "reading \"" + key + "\"";
        auto statement = read_.use(doing);
        statement->bind(1, key);
        if (!statement->step(doing)) return std::nullopt;
        return decode(*statement, key);
    }

    // One statement in autocommit mode: its transaction is committed when step returns.
    void write(const std::string& key, const PrefValue& value) {
        const std::string doing = "storing \"" + key + "\"";
        withRoomRetried([&] {
            auto statement = write_.use(doing);
            statement->bind(1, key);
            if (const int32_t* number = std::get_if<int32_t>(&value)) {
                statement->bind(2, std::string(kIntType));
                statement->bind(3, int64_t{*number});
            } else {
                statement->bind(2, std::string(kStringType));
                statement->bind(3, std::get<std::string>(value));
            }
            statement->step(doing);
        });
    }

    // Runs `change` (one whole transaction); when a full disk refuses it, the log is
    // copied into the file and the next change restarts the log at its beginning, in room
    // its file already holds: the change is then tried once more. A write inside a
    // transaction is not retried on its own: the transaction as a whole is.
    template <class Change>
    void withRoomRetried(const Change& change) {
        if (inTransaction_) return change();
        db_.forgetFailure();
        try {
            change();
        } catch (const PrefsError&) {
            if (!db_.failedForAFullDisk()) throw;
            sqlite3_exec(db_.handle(), "PRAGMA wal_checkpoint(RESTART)", nullptr, nullptr, nullptr);
            change();
        }
    }

    // The value in columns 1 (type) and 2 (value) of a row.
    PrefValue decode(const Statement& row, const std::string& key) const {
        const std::string type = row.columnText(1);
        if (type == kIntType && row.columnType(2) == SQLITE_INTEGER) {
            const int64_t number = row.columnInt(2);
            if (number >= std::numeric_limits<int32_t>::min() &&
                number <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(number);
            }
        }
        if (type == kStringType && row.columnType(2) == SQLITE_TEXT) return row.columnText(2);
        throw PrefsError(fileLabel(db_.name()) + " is damaged (the value of \"" + key +
                         "\" is not an integer or a string)");
    }

    Database db_;
    // Set while transaction() runs its changes.
    bool inTransaction_ = false;
    // Declared after the connection, so they are finalised before it closes.
    mutable ReusedStatement read_{db_, "SELECT key, type, value FROM prefs WHERE key = ?1"};
    ReusedStatement write_{db_,
                           "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                           "value = excluded.value"};
};

}  // namespace

std::unique_ptr<PrefsStore> openSqlitePrefsStore(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) throw PrefsError("preferences file has no name");
    std::error_code error;
    // An absolute path also keeps SQLite from reading a name such as ":memory:" as special.
    const fs::path file = fs::absolute(path, error);
    if (error) throw PrefsError(fileLabel(path) + " cannot be found (" + error.message() + ")");
    const fs::file_status status = fs::status(file, error);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        throw PrefsError(fileLabel(path) + " is not a regular file");
    }
    if (!existed) {
        fs::create_directories(file.parent_path(), error);
        if (error) {
            throw PrefsError("preferences folder \"" + file.parent_path().string() +
                             "\" cannot be created (" + error.message() + ")");
        }
        createStore(path, file);
    }
    try {
        if (plainlyOurs(file)) return std::make_unique<SqlitePrefsStore>(path, file, true);
        // Inspect any other file before anything is written to it (not even a checkpoint)
        // unless it is ours: an interrupted change is rolled back on a copy first, since
        // a read-only connection cannot do that; anything else is read read-only.
        if (hasRollbackJournal(file)) {
            checkRecoveredCopy(path, file);
        } else {
            Database probe(path, file, SQLITE_OPEN_READONLY);
            checkLayout(probe);
            checkIntact(probe);
        }
        return std::make_unique<SqlitePrefsStore>(path, file, false);
    } catch (const PrefsError& e) {
        throw PrefsError(std::string(e.what()) + "; the file was left as it was");
    }
}

}  // namespace platform
