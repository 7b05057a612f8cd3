#include "server/store/sqlite_room_store.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace server {
namespace {

// Both tables only grow at their end (rows in id order), so a commit writes few pages
// however many rooms it touches: a room's latest snapshot is its last row in
// `snapshots`, older ones are deleted now and then; `expired` marks rooms that expired.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY,
    code TEXT NOT NULL,
    seq INTEGER NOT NULL,
    body TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS snapshots (
    id INTEGER PRIMARY KEY,
    code TEXT NOT NULL,
    body TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS expired (
    code TEXT PRIMARY KEY,
    at INTEGER NOT NULL
) WITHOUT ROWID;
)";

// Superseded snapshots are deleted after this many new ones.
constexpr int kSnapshotsBetweenCleanups = 20000;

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
        // The rooms' recent pages stay in memory (64 MB). The log is copied into the file by
        // a thread of its own (checkpoint()), not by the commit that fills it: a copy syncs
        // the file, which may take long on a busy disk, and commits must not wait for it.
        exec("PRAGMA cache_size=-65536");
        exec("PRAGMA wal_autocheckpoint=0");
        exec(kSchema);
        insertEvent_ = std::make_unique<Statement>(
            db_, "INSERT INTO events (code, seq, body) VALUES (?1, ?2, ?3)");
        upsertRoom_ =
            std::make_unique<Statement>(db_, "INSERT INTO snapshots (code, body) VALUES (?1, ?2)");
        expireRoom_ = std::make_unique<Statement>(
            db_, "INSERT OR REPLACE INTO expired (code, at) VALUES (?1, ?2)");
        forgetRoom_ = std::make_unique<Statement>(db_, "DELETE FROM snapshots WHERE code = ?1");
        forgetEvents_ = std::make_unique<Statement>(db_, "DELETE FROM events WHERE code = ?1");
        forgetExpired_ = std::make_unique<Statement>(db_, "DELETE FROM expired WHERE code = ?1");
        if (sqlite3_open_v2(file_.c_str(), &checkpointDb_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK)
            throw StoreError("room store " + file_ + ": cannot open it for checkpoints");
        sqlite3_busy_timeout(checkpointDb_, 5000);
        checkpointer_ = std::thread([this] { checkpoint(); });
    }

    ~SqliteRoomStore() override {
        {
            std::lock_guard lock(checkpointMutex_);
            stopping_ = true;
        }
        checkpointWake_.notify_one();
        checkpointer_.join();
        sqlite3_close(checkpointDb_);
        insertEvent_.reset();
        upsertRoom_.reset();
        expireRoom_.reset();
        forgetRoom_.reset();
        forgetEvents_.reset();
        forgetExpired_.reset();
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
                if (!w.snapshot.empty()) {
                    upsertRoom_->bind(1, w.code).bind(2, w.snapshot).run();
                    ++snapshotsSinceCleanup_;
                }
                if (w.expiredAt) expireRoom_->bind(1, w.code).bind(2, *w.expiredAt).run();
                if (w.forget) {
                    forgetRoom_->bind(1, w.code).run();
                    forgetEvents_->bind(1, w.code).run();
                    forgetExpired_->bind(1, w.code).run();
                }
            }
            if (snapshotsSinceCleanup_ >= kSnapshotsBetweenCleanups) {
                exec(
                    "DELETE FROM snapshots WHERE id NOT IN (SELECT MAX(id) FROM snapshots GROUP BY "
                    "code)");
                snapshotsSinceCleanup_ = 0;
            }
            exec("COMMIT");
        } catch (...) {
            for (auto* s : {insertEvent_.get(), upsertRoom_.get(), expireRoom_.get(),
                            forgetRoom_.get(), forgetEvents_.get(), forgetExpired_.get()})
                s->reset();
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::vector<StoredRoom> loadRooms(std::size_t recent) override {
        std::map<std::string, StoredRoom> rooms;
        Statement snapshots(db_, "SELECT code, body FROM snapshots ORDER BY id");
        while (snapshots.step()) {
            StoredRoom& r = rooms[snapshots.text(0)];
            r.code = snapshots.text(0);
            r.snapshot = snapshots.text(1);
        }
        Statement expired(db_, "SELECT code, at FROM expired");
        while (expired.step()) {
            StoredRoom& r = rooms[expired.text(0)];
            r.code = expired.text(0);
            r.expiredAt = expired.integer(1);
        }
        const auto keep = static_cast<std::ptrdiff_t>(recent);
        Statement events(db_, "SELECT code, seq, body FROM events ORDER BY id");
        while (events.step()) {
            const auto it = rooms.find(events.text(0));
            if (it == rooms.end() || it->second.expiredAt) continue;
            auto& list = it->second.recent;
            list.push_back({static_cast<std::uint64_t>(events.integer(1)), events.text(2)});
            if (list.size() > 2 * recent) list.erase(list.begin(), list.end() - keep);
        }
        std::vector<StoredRoom> out;
        for (auto& [code, r] : rooms) {
            if (r.recent.size() > recent) r.recent.erase(r.recent.begin(), r.recent.end() - keep);
            if (!r.snapshot.empty() || r.expiredAt) out.push_back(std::move(r));
        }
        return out;
    }

    std::vector<StoredEvent> eventsOf(const std::string& code, std::uint64_t fromSeq) override {
        std::vector<StoredEvent> out;
        Statement q(db_, "SELECT seq, body FROM events WHERE code = ?1 AND seq >= ?2 ORDER BY id");
        q.bind(1, code).bind(2, static_cast<std::int64_t>(fromSeq));
        while (q.step()) out.push_back({static_cast<std::uint64_t>(q.integer(0)), q.text(1)});
        return out;
    }

    bool claimCode(const std::string&) override {
        return true;
    }  // one node: the server's own map decides
    bool owns(const std::string&) override { return true; }

  private:
    // Every half second: the log copied into the file as far as no reader needs it
    // (PASSIVE: commits go on meanwhile).
    void checkpoint() {
        std::unique_lock lock(checkpointMutex_);
        while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(500),
                                         [&] { return stopping_; })) {
            sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
        }
        sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                  nullptr);
    }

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
    std::unique_ptr<Statement> insertEvent_, upsertRoom_, expireRoom_, forgetRoom_, forgetEvents_,
        forgetExpired_;
    int snapshotsSinceCleanup_ = 0;
    sqlite3* checkpointDb_ = nullptr;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace

std::unique_ptr<RoomStore> openSqliteRoomStore(const std::filesystem::path& folder, bool durable) {
    return std::make_unique<SqliteRoomStore>(folder / "rooms.sqlite3", durable);
}

}  // namespace server
