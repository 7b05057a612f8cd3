// The room store of a server node among several (`ludo-server --nats URL`): the rooms'
// record in NATS JetStream (cluster/room_log.h) under this node's leases
// (cluster/room_leases.h), and the seat tokens' rooms in a bucket of their own, so that
// any node can send a returning player to the room's owner.
//
// A commit is kept room by room (JetStream has no transaction over rooms): a room whose
// commit is refused (its lease lapsed, another node took it) makes commit() throw
// StoreError, and the server stops as after any failed commit; the rooms it kept are
// whole, and the nodes that take them over deliver them.
//
// Threads: commit() on the store writer's thread; the rest on the event loop, as
// room_store.h says. The leases, the log and the link outlive the store.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "cluster/nats_link.h"
#include "cluster/room_leases.h"
#include "cluster/room_log.h"
#include "server/store/room_store.h"

namespace cluster {
class RoomDirectory;
}

namespace server {

class NatsRoomStore : public RoomStore {
  public:
    // Opens (or creates) the tokens' bucket; throws cluster::NatsError.
    NatsRoomStore(cluster::NatsLink& link, cluster::RoomLeases& leases, cluster::RoomLog& log,
                  int replicas);
    ~NatsRoomStore() override;

    void commit(const std::vector<RoomWrite>& writes) override;
    // A node starts owning nothing: other nodes' rooms, and its own from before a
    // restart, come to it by take-over once their leases lapse.
    std::vector<StoredRoom> loadRooms(std::size_t recent) override;
    std::vector<StoredEvent> eventsOf(const std::string& code, std::uint64_t fromSeq) override;
    bool claimCode(const std::string& code) override;
    bool owns(const std::string& code) override;

    // The room a seat token's hash belongs to, whichever node owns it; blocks for one
    // round trip. nullopt when no room has it.
    std::optional<std::string> roomOfToken(const std::string& tokenHash) const;

    // The stored form of a room's snapshot (with its expiry) and back.
    static std::string storedSnapshot(const std::string& snapshot,
                                      std::optional<std::int64_t> expiredAt);
    static StoredRoom storedRoom(const std::string& code, const cluster::RoomRecord& record);

    // A room this node took over, with its snapshot as restored.
    void adopted(const std::string& code, const std::string& snapshot);
    // Forgets what this node knew of a room it no longer holds.
    void dropped(const std::string& code);

  private:
    cluster::NatsLink& link_;
    cluster::RoomLeases& leases_;
    cluster::RoomLog& log_;
    std::unique_ptr<cluster::RoomDirectory> tokens_;
    std::mutex mutex_;  // the writer's thread and the loop's both read and change these
    std::unordered_map<std::string, std::string> snapshots_;  // the last one kept, per room
    std::unordered_set<std::string> tokensKept_;              // hashes already in the bucket
};

}  // namespace server
