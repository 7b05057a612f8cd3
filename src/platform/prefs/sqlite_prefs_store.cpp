// The preferences store kept in an SQLite file: one table of typed values, in WAL mode, each
// set committed before it returns. A file is only ever used when it is a store of ours (or
// empty); anything else is reported and left exactly as it was.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/prefs/prefs_store.h"

namespace platform {
namespace {

// "Ludo" in ASCII, in the database header: marks the file as this game's preferences store.
constexpr int64_t kApplicationId = 0x4C75646F;
// The layout of the table below, in the header's user version.
constexpr int64_t kLayoutVersion = 1;
// How long a read or write waits for another program's lock before it gives up.
constexpr int kBusyTimeoutMs = 1000;

// The table checks its own rows, so a value of the wrong kind cannot be stored by mistake.
constexpr const char* kCreateTable = R"sql(
CREATE TABLE prefs (
    key TEXT PRIMARY KEY NOT NULL,
    type TEXT NOT NULL,
    value NOT NULL,
    CHECK ((type = 'int' AND typeof(value) = 'integer'
            AND value BETWEEN -2147483648 AND 2147483647)
        OR (type = 'string' AND typeof(value) = 'text'))
) WITHOUT ROWID)sql";

constexpr const char* kIntType = "int";
constexpr const char* kStringType = "string";

// What an SQLite result code means for the file, in words for the player's log.
std::string problemOf(int code) {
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
        case SQLITE_FULL:
            return "cannot grow (the disk is full)";
        case SQLITE_IOERR:
            return "cannot be read or written (input/output error)";
        default:
            return "cannot be used";
    }
}

std::string fileLabel(const std::string& name) {
    return "preferences file \"" + name + "\"";
}

// One connection to the file; `name` is the path as the caller gave it, for messages.
class Database {
  public:
    Database(std::string name, const std::filesystem::path& file, int flags)
        : name_(std::move(name)) {
        const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) fail("opening it");
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    }
    ~Database() { sqlite3_close_v2(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    const std::string& name() const { return name_; }

    // Throws the connection's last error as a PrefsError naming the file.
    [[noreturn]] void fail(const std::string& doing) const {
        const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
        const std::string detail = db_ ? sqlite3_errmsg(db_) : "out of memory";
        throw PrefsError(fileLabel(name_) + " " + problemOf(code) + " (" + doing + ": " + detail +
                         ")");
    }

    // Runs fixed SQL with no parameters (never built from keys or values).
    void exec(const char* sql, const std::string& doing) const {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(doing);
    }

  private:
    std::string name_;
    sqlite3* db_ = nullptr;
};

// A prepared statement with bound parameters, finalised when it goes out of scope.
class Statement {
  public:
    Statement(const Database& db, const char* sql, const std::string& doing) : db_(db) {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) db.fail(doing);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const std::string& text) {
        check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                  SQLITE_UTF8));
    }
    void bind(int index, int64_t value) { check(sqlite3_bind_int64(stmt_, index, value)); }

    // True while there is a row to read; false when the statement is done.
    bool step(const std::string& doing) {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        db_.fail(doing);
    }

    // Makes the statement ready to run again, with no values bound.
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    int columnType(int column) const { return sqlite3_column_type(stmt_, column); }
    int64_t columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string columnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        if (!text) return "";
        return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    }

  private:
    void check(int rc) const {
        if (rc != SQLITE_OK) db_.fail("binding a value");
    }

    const Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A statement prepared once and run many times: each use binds, steps and reads it, and
// leaves it reset (so it never holds a read open between uses), also when it throws.
class ReusedStatement {
  public:
    ReusedStatement(const Database& db, const char* sql) : db_(db), sql_(sql) {}

    class Use {
      public:
        explicit Use(Statement& statement) : statement_(statement) {}
        ~Use() { statement_.reset(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        Statement* operator->() const { return &statement_; }
        Statement& operator*() const { return statement_; }

      private:
        Statement& statement_;
    };

    Use use(const std::string& doing) {
        if (!statement_) statement_.emplace(db_, sql_, doing);
        return Use(*statement_);
    }

  private:
    const Database& db_;
    const char* sql_;
    std::optional<Statement> statement_;
};

int64_t queryInt(const Database& db, const char* sql, const std::string& doing) {
    Statement statement(db, sql, doing);
    if (!statement.step(doing)) db.fail(doing);
    return statement.columnInt(0);
}

enum class Layout { kEmpty, kOurs };

// Tells an empty database (ours to set up) from a store of ours; throws for anything else.
Layout checkLayout(const Database& db) {
    const int64_t applicationId = queryInt(db, "PRAGMA application_id", "reading its header");
    const int64_t version = queryInt(db, "PRAGMA user_version", "reading its header");
    const int64_t objects =
        queryInt(db, "SELECT count(*) FROM sqlite_schema", "reading its list of tables");
    if (applicationId == 0 && version == 0 && objects == 0) return Layout::kEmpty;
    if (applicationId != kApplicationId) {
        throw PrefsError(fileLabel(db.name()) +
                         " is a SQLite database of another program, not a preferences store");
    }
    if (version != kLayoutVersion) {
        throw PrefsError(fileLabel(db.name()) + " has a layout this version does not know (" +
                         std::to_string(version) + ")");
    }
    sqlite3_stmt* probe = nullptr;
    const int rc = sqlite3_prepare_v2(db.handle(), "SELECT key, type, value FROM prefs LIMIT 0", -1,
                                      &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) != SQLITE_ERROR) db.fail("reading its table");
        throw PrefsError(fileLabel(db.name()) +
                         " is damaged (its table of preferences is missing or changed)");
    }
    return Layout::kOurs;
}

// Reads the whole file through SQLite's own consistency check.
void checkIntact(const Database& db) {
    Statement check(db, "PRAGMA quick_check(1)", "checking it");
    if (!check.step("checking it")) db.fail("checking it");
    const std::string verdict = check.columnText(0);
    if (verdict != "ok") throw PrefsError(fileLabel(db.name()) + " is damaged (" + verdict + ")");
}

class SqlitePrefsStore : public PrefsStore {
  public:
    // `checkFirst`: the file has not been through a read-only inspection, so it is checked
    // here before anything is written.
    SqlitePrefsStore(const std::string& name, const std::filesystem::path& file, bool existed,
                     bool checkFirst)
        : db_(name, file, SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE)) {
        db_.exec("PRAGMA synchronous = NORMAL", "setting it up");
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
        Statement statement(db_, "DELETE FROM prefs WHERE key = ?1", doing);
        statement.bind(1, key);
        statement.step(doing);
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
            if (layout == Layout::kEmpty) {
                db_.exec(kCreateTable, "creating its table");
                const std::string mark =
                    "PRAGMA application_id = " + std::to_string(kApplicationId) +
                    "; PRAGMA user_version = " + std::to_string(kLayoutVersion);
                db_.exec(mark.c_str(), "marking it");
            }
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
    // Declared after the connection, so they are finalised before it closes.
    mutable ReusedStatement read_{db_, "SELECT key, type, value FROM prefs WHERE key = ?1"};
    ReusedStatement write_{db_,
                           "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                           "value = excluded.value"};
};

// Whether the file is plainly a store of ours that nothing is pending for: its header
// carries our mark and layout and says write-ahead logging, and there is neither a
// rollback journal nor a log with content beside it. Such a file is opened for writing
// straight away (and checked before any write), since opening and reading it cannot
// write to it. Anything else is inspected through a read-only connection first.
bool plainlyOurs(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(file.string() + "-journal", error) || error) return false;
    const fs::path wal = file.string() + "-wal";
    if (fs::exists(wal, error) && (fs::file_size(wal, error) != 0 || error)) return false;
    if (error) return false;

    std::array<unsigned char, 100> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
    auto bigEndian = [&](size_t at) {
        return (int64_t{header[at]} << 24) | (int64_t{header[at + 1]} << 16) |
               (int64_t{header[at + 2]} << 8) | int64_t{header[at + 3]};
    };
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero
    return std::equal(std::begin(kMagic), std::end(kMagic), header.begin()) && header[18] == 2 &&
           header[19] == 2 &&  // write-ahead logging
           bigEndian(60) == kLayoutVersion && bigEndian(68) == kApplicationId;
}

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
        return std::make_unique<SqlitePrefsStore>(path, file, false, false);
    }
    try {
        if (plainlyOurs(file)) return std::make_unique<SqlitePrefsStore>(path, file, true, true);
        // Inspect any other file through a read-only connection first, so that nothing is
        // written to it (not even a journal recovery or a checkpoint) unless it is ours.
        {
            Database probe(path, file, SQLITE_OPEN_READONLY);
            checkLayout(probe);
            checkIntact(probe);
        }
        return std::make_unique<SqlitePrefsStore>(path, file, true, false);
    } catch (const PrefsError& e) {
        throw PrefsError(std::string(e.what()) + "; the file was left as it was");
    }
}

}  // namespace platform
