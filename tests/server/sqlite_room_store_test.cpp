// The embedded room store keeps each room's latest snapshot and deletes the ones it
// supersedes as commits go on, also across a restart and a room forgotten and made again
// under the same code.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

#include "server/store/sqlite_room_store.h"
#include "server_process.h"

namespace server::testing {
namespace {

std::int64_t snapshotRows(const std::filesystem::path& folder) {
    sqlite3* db = nullptr;
    std::int64_t rows = -1;
    if (sqlite3_open_v2((folder / "rooms.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM snapshots", -1, &q, nullptr);
        if (q && sqlite3_step(q) == SQLITE_ROW) rows = sqlite3_column_int64(q, 0);
        sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return rows;
}

std::map<std::string, std::string> latestSnapshots(RoomStore& store) {
    std::map<std::string, std::string> out;
    for (const StoredRoom& r : store.loadRooms(5)) out[r.code] = r.snapshot;
    return out;
}

// One commit of a new snapshot (and event) for each room.
void commitRound(RoomStore& store, const std::vector<std::string>& codes, int round) {
    std::vector<RoomWrite> writes;
    for (const auto& code : codes)
        writes.push_back({code,
                          {{static_cast<std::uint64_t>(round), "event"}},
                          code + "-" + std::to_string(round),
                          std::nullopt,
                          false});
    store.commit(writes);
}

TEST(SqliteRoomStore, KeepsTheLatestSnapshotsAndDeletesTheSupersededAsItGoes) {
    TempFolder dir;
    const std::vector<std::string> codes{"AAAAAA", "BBBBBB", "CCCCCC"};
    {
        auto store = openSqliteRoomStore(dir.path(), false);
        for (int round = 1; round <= 400; ++round) commitRound(*store, codes, round);
        EXPECT_LT(snapshotRows(dir.path()), 400);  // not one row per snapshot made
        EXPECT_EQ(
            latestSnapshots(*store),
            (std::map<std::string, std::string>{
                {"AAAAAA", "AAAAAA-400"}, {"BBBBBB", "BBBBBB-400"}, {"CCCCCC", "CCCCCC-400"}}));

        // B forgotten, then made again under its code: its new rows may take the numbers
        // of the deleted ones, and stay.
        store->commit({{"BBBBBB", {}, "", std::nullopt, true}});
        commitRound(*store, {"BBBBBB"}, 1000);
        for (int round = 401; round <= 600; ++round) commitRound(*store, {"AAAAAA"}, round);
        EXPECT_EQ(
            latestSnapshots(*store),
            (std::map<std::string, std::string>{
                {"AAAAAA", "AAAAAA-600"}, {"BBBBBB", "BBBBBB-1000"}, {"CCCCCC", "CCCCCC-400"}}));
    }
    // What a stopped server left is cleared by the commits after the restart.
    auto store = openSqliteRoomStore(dir.path(), false);
    const auto before = latestSnapshots(*store);
    for (int round = 601; round <= 1000; ++round) commitRound(*store, {"CCCCCC"}, round);
    EXPECT_LT(snapshotRows(dir.path()), 300);
    auto after = latestSnapshots(*store);
    EXPECT_EQ(after["CCCCCC"], "CCCCCC-1000");
    after["CCCCCC"] = before.at("CCCCCC");
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace server::testing
