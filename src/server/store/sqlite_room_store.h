// The embedded room store: one SQLite file, `rooms.sqlite3` in the data folder, in WAL
// mode, every statement with bound parameters. One node owns every room in it.
// `durable` true syncs each commit to the disk (synchronous=FULL: nothing is lost even on
// a power cut); false, the server's default and the profile store's way, syncs at
// checkpoints only (synchronous=NORMAL: nothing is lost when the process is killed).
#pragma once

#include <filesystem>
#include <memory>

#include "server/store/room_store.h"

namespace server {

// Opens (creating it when missing) the store in `folder`; throws StoreError naming the
// file on failure.
std::unique_ptr<RoomStore> openSqliteRoomStore(const std::filesystem::path& folder, bool durable);

}  // namespace server
