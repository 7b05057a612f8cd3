// Where rooms are kept so that nothing is lost when the server stops or is killed: each
// accepted event is appended before any client receives it, with the room's snapshot
// at that event, in one atomic commit per batch. The embedded store is SQLite
// (sqlite_room_store.h); a store shared by several server nodes implements the same
// interface, with ownership: a node writes only the rooms it owns, and a store whose
// node lost a room's ownership refuses that room's writes (StoreError) and says so
// in owns().
//
// Threads: commit() runs on the store writer's thread (store_writer.h); loadRooms()
// and eventsOf() before the server starts serving or from tools; claimCode() and
// owns() on the event loop (a shared store may block there briefly).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct StoredEvent {
    std::uint64_t seq = 0;
    std::string text;  // the event's frame as clients receive it
};

// One room's part of a commit.
struct RoomWrite {
    std::string code;
    std::vector<StoredEvent> events;  // new events, in order, after the stored ones
    std::string snapshot;             // the room at its latest event (roomToJson); empty: unchanged
    std::optional<std::int64_t> expiredAt;  // the room expired then (wall-clock ms)
    bool forget = false;                    // remove the room and its events
};

struct StoredRoom {
    std::string code;
    std::string snapshot;
    std::optional<std::int64_t> expiredAt;
    std::vector<StoredEvent> recent;  // its last events, oldest first (live rooms)
};

class RoomStore {
  public:
    virtual ~RoomStore() = default;

    // Durably applies the writes, all or none; throws StoreError on failure (nothing of
    // the batch is then kept).
    virtual void commit(const std::vector<RoomWrite>& writes) = 0;
    // Every room kept, with up to `recent` of each live room's last events.
    virtual std::vector<StoredRoom> loadRooms(std::size_t recent) = 0;
    // The room's events from `fromSeq` on, in order.
    virtual std::vector<StoredEvent> eventsOf(const std::string& code, std::uint64_t fromSeq) = 0;
    // Takes a new room code for this node: false when any node has it already.
    virtual bool claimCode(const std::string& code) = 0;
    // Whether this node still owns the room.
    virtual bool owns(const std::string& code) = 0;
};

}  // namespace server
