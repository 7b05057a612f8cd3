#include "server/store/sqlite_room_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace server {
namespace {

// Both tables only grow at their end (rows in id order), so a commit writes few pages
// however many rooms it touches: a room's latest snapshot is its last row in
// `snapshots`, the ones it supersedes are deleted a few hundred at a time by later
// commits; `expired` marks rooms that expired.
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

// Superseded snapshots are deleted once this many are waiting: rows close together, so
// the deletions touch few pages, and few enough that a commit stays short.
constexpr std::size_t kSupersededBatch = 256;

// While another connection (the checkpoints') holds a lock for a moment, the commit tries
// again every 200 us, for 5 s at most: SQLite's own busy wait sleeps up to 100 ms at a
// time, which every client waiting on the commit would feel.
int retryShortly(void*, int attempts) {
    if (attempts >= 25000) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return 1;
}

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
        sqlite3_busy_handler(db_, retryShortly, nullptr);
        exec("PRAGMA journal_mode=WAL");
        exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        // The recent pages stay in memory (8 MB: commits append at the tables' ends, so the
        // pages they touch are few; a larger cache only holds pages never read again). The log is
        // copied into the file by a thread of its own (checkpoint()), not by the commit that fills
        // it: a copy syncs the file, which may take long on a busy disk, and commits must not wait
        // for it.
        exec("PRAGMA cache_size=-8192");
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
        deleteSnapshot_ =
            std::make_unique<Statement>(db_, "DELETE FROM snapshots WHERE id = ?1 AND code = ?2");
        begin_ = std::make_unique<Statement>(db_, "BEGIN IMMEDIATE");
        commit_ = std::make_unique<Statement>(db_, "COMMIT");
        findSnapshots();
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
        deleteSnapshot_.reset();
        begin_.reset();
        commit_.reset();
        sqlite3_close(db_);
    }

    void commit(const std::vector<RoomWrite>& writes) override {
        // What the commit changes in latest_, applied once it is kept.
        std::vector<std::pair<std::string, std::int64_t>> newest;
        // The oldest superseded rows, once enough wait; twice as many as the commit adds,
        // so that a backlog (the rows a stopped server left) drains.
        const std::size_t deletions =
            superseded_.size() < kSupersededBatch
                ? 0
                : std::min(superseded_.size(), std::max(2 * kSupersededBatch, 2 * writes.size()));
        try {
            begin_->run();
            // First, so that the rows are older than anything this commit adds.
            for (std::size_t i = 0; i < deletions; ++i) {
                const auto& [code, id] = superseded_[i];
                if (!isLatest(code, id)) deleteSnapshot_->bind(1, id).bind(2, code).run();
            }
            for (const RoomWrite& w : writes) {
                for (const StoredEvent& e : w.events)
                    insertEvent_->bind(1, w.code)
                        .bind(2, static_cast<std::int64_t>(e.seq))
                        .bind(3, e.text)
                        .run();
                if (!w.snapshot.empty()) {
                    upsertRoom_->bind(1, w.code).bind(2, w.snapshot).run();
                    newest.emplace_back(w.code, sqlite3_last_insert_rowid(db_));
                }
                if (w.expiredAt) expireRoom_->bind(1, w.code).bind(2, *w.expiredAt).run();
                if (w.forget) {
                    forgetRoom_->bind(1, w.code).run();
                    forgetEvents_->bind(1, w.code).run();
                    forgetExpired_->bind(1, w.code).run();
                    newest.emplace_back(w.code, 0);
                }
            }
            commit_->run();
        } catch (...) {
            for (auto* s : {insertEvent_.get(), upsertRoom_.get(), expireRoom_.get(),
                            forgetRoom_.get(), forgetEvents_.get(), forgetExpired_.get(),
                            deleteSnapshot_.get(), begin_.get(), commit_.get()})
                s->reset();
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        superseded_.erase(superseded_.begin(),
                          superseded_.begin() + static_cast<std::ptrdiff_t>(deletions));
        for (const auto& [code, id] : newest) supersede(code, id);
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
    // A room's rows before its latest are superseded: found at open (the rows a stopped
    // server left), then as commits add snapshots.
    void findSnapshots() {
        Statement all(db_, "SELECT code, id FROM snapshots ORDER BY id");
        while (all.step()) supersede(all.text(0), all.integer(1));
    }

    // `id` is now the latest snapshot of `code` (0: the room is forgotten).
    void supersede(const std::string& code, std::int64_t id) {
        const auto it = latest_.find(code);
        if (it != latest_.end()) superseded_.emplace_back(code, it->second);
        if (id == 0) {
            if (it != latest_.end()) latest_.erase(it);
        } else if (it != latest_.end()) {
            it->second = id;
        } else {
            latest_.emplace(code, id);
        }
    }

    // Whether row `id` is the room's latest snapshot (a row number can come back once a
    // forgotten room's rows are deleted, and a code can be taken again).
    bool isLatest(const std::string& code, std::int64_t id) const {
        const auto it = latest_.find(code);
        return it != latest_.end() && it->second == id;
    }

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
        forgetExpired_, deleteSnapshot_, begin_, commit_;
    std::unordered_map<std::string, std::int64_t> latest_;          // room -> its row
    std::vector<std::pair<std::string, std::int64_t>> superseded_;  // rows to delete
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
