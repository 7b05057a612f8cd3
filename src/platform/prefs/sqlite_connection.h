// A connection to the SQLite file of the preferences store and its statements. Every
// failure becomes a PrefsError that names the file, says what was being done and what
// the problem means for the player (a full disk says so, and where).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/prefs/prefs_store.h"

namespace platform::sqlite_prefs {

// `preferences file "NAME"`, the start of every message about the file.
std::string fileLabel(const std::string& name);

// The error for a failed system call on the store's files: `error` is its errno, and a
// full disk is named as such, with the folder it holds.
PrefsError systemFailure(const std::string& name, const std::filesystem::path& folder, int error,
                         const std::string& doing);

// One connection; `name` is the path as the caller gave it, for messages, `file` what is
// opened. A connection that cannot be opened throws and holds nothing.
class Database {
  public:
    Database(std::string name, const std::filesystem::path& file, int flags);
    ~Database() { sqlite3_close_v2(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    const std::string& name() const { return name_; }

    // Throws the connection's last error as a PrefsError naming the file.
    [[noreturn]] void fail(const std::string& doing) const;
    // Whether the last error fail() threw was a full disk.
    bool failedForAFullDisk() const { return failedForAFullDisk_; }
    void forgetFailure() const { failedForAFullDisk_ = false; }
    // Whether a transaction begun explicitly is open.
    bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

    // Runs fixed SQL with no parameters (never built from keys or values).
    void exec(const char* sql, const std::string& doing) const {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(doing);
    }

  private:
    std::string name_;
    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
    mutable bool failedForAFullDisk_ = false;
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

// The single integer a query answers.
int64_t queryInt(const Database& db, const char* sql, const std::string& doing);

}  // namespace platform::sqlite_prefs
