#include "server/store/sqlite_room_store.h"

#include <sqlite3.h>

#include <string>
#include <utility>

namespace server {
namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS rooms (
    code TEXT PRIMARY KEY,
    snapshot TEXT NOT NULL,
    expired_at INTEGER
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS events (
    code TEXT NOT NULL,
    seq INTEGER NOT NULL,
    body TEXT NOT NULL,
    PRIMARY KEY (code, seq)
) WITHOUT ROWID;
)";

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("room store: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const std::string& text) {
        check(sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int i, std::int64_t v) {
        check(sqlite3_bind_int64(stmt_, i, v));
        return *this;
    }
    Statement& bindNull(int i) {
        check(sqlite3_bind_null(stmt_, i));
        return *this;
    }
    // True while a row is there.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("room store: ") + sqlite3_errmsg(db_));
    }
    void run() {
        step();
        reset();
    }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::string text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    bool isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

  private:
    void check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("room store: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteRoomStore final : public RoomStore {
  public:
    SqliteRoomStore(const std::filesystem::path& file, bool durable) : file_(file.string()) {
        if (sqlite3_open_v2(file_.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("room store " + file_ + ": " + why);
        }
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        // The rooms' recent pages stay in memory (64 MB), and the log is copied into the
        // file every 8 MB or so rather than every 4.
        exec("PRAGMA cache_size=-65536");
        exec("PRAGMA wal_autocheckpoint=2000");
        exec(kSchema);
        insertEvent_ = std::make_unique<Statement>(
            db_, "INSERT INTO events (code, seq, body) VALUES (?1, ?2, ?3)");
        upsertRoom_ = std::make_unique<Statement>(
            db_,
            "INSERT INTO rooms (code, snapshot, expired_at) VALUES (?1, ?2, NULL) "
            "ON CONFLICT(code) DO UPDATE SET snapshot = excluded.snapshot");
        expireRoom_ =
            std::make_unique<Statement>(db_, "UPDATE rooms SET expired_at = ?2 WHERE code = ?1");
        forgetRoom_ = std::make_unique<Statement>(db_, "DELETE FROM rooms WHERE code = ?1");
        forgetEvents_ = std::make_unique<Statement>(db_, "DELETE FROM events WHERE code = ?1");
    }

    ~SqliteRoomStore() override {
        insertEvent_.reset();
        upsertRoom_.reset();
        expireRoom_.reset();
        forgetRoom_.reset();
        forgetEvents_.reset();
        sqlite3_close(db_);
    }

    void commit(const std::vector<RoomWrite>& writes) override {
        exec("BEGIN IMMEDIATE");
        try {
            for (const RoomWrite& w : writes) {
                for (const StoredEvent& e : w.events)
                    insertEvent_->bind(1, w.code)
                        .bind(2, static_cast<std::int64_t>(e.seq))
                        .bind(3, e.text)
                        .run();
                if (!w.snapshot.empty()) upsertRoom_->bind(1, w.code).bind(2, w.snapshot).run();
                if (w.expiredAt) expireRoom_->bind(1, w.code).bind(2, *w.expiredAt).run();
                if (w.forget) {
                    forgetRoom_->bind(1, w.code).run();
                    forgetEvents_->bind(1, w.code).run();
                }
            }
            exec("COMMIT");
        } catch (...) {
            for (auto* s : {insertEvent_.get(), upsertRoom_.get(), expireRoom_.get(),
                            forgetRoom_.get(), forgetEvents_.get()})
                s->reset();
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::vector<StoredRoom> loadRooms(std::size_t recent) override {
        std::vector<StoredRoom> out;
        Statement rooms(db_, "SELECT code, snapshot, expired_at FROM rooms ORDER BY code");
        while (rooms.step()) {
            StoredRoom r;
            r.code = rooms.text(0);
            r.snapshot = rooms.text(1);
            if (!rooms.isNull(2)) r.expiredAt = rooms.integer(2);
            out.push_back(std::move(r));
        }
        Statement last(db_,
                       "SELECT seq, body FROM (SELECT seq, body FROM events WHERE code = ?1 "
                       "ORDER BY seq DESC LIMIT ?2) ORDER BY seq");
        for (StoredRoom& r : out) {
            if (r.expiredAt) continue;
            last.bind(1, r.code).bind(2, static_cast<std::int64_t>(recent));
            while (last.step())
                r.recent.push_back({static_cast<std::uint64_t>(last.integer(0)), last.text(1)});
            last.reset();
        }
        return out;
    }

    std::vector<StoredEvent> eventsOf(const std::string& code, std::uint64_t fromSeq) override {
        std::vector<StoredEvent> out;
        Statement q(db_, "SELECT seq, body FROM events WHERE code = ?1 AND seq >= ?2 ORDER BY seq");
        q.bind(1, code).bind(2, static_cast<std::int64_t>(fromSeq));
        while (q.step()) out.push_back({static_cast<std::uint64_t>(q.integer(0)), q.text(1)});
        return out;
    }

    bool claimCode(const std::string&) override {
        return true;
    }  // one node: the server's own map decides
    bool owns(const std::string&) override { return true; }

  private:
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StoreError("room store " + file_ + ": " + why);
        }
    }

    std::string file_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> insertEvent_, upsertRoom_, expireRoom_, forgetRoom_, forgetEvents_;
};

}  // namespace

std::unique_ptr<RoomStore> openSqliteRoomStore(const std::filesystem::path& folder, bool durable) {
    return std::make_unique<SqliteRoomStore>(folder / "rooms.sqlite3", durable);
}

}  // namespace server
