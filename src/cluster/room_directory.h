#pragma once
// Which room a key belongs to, for every node to read: a key-value bucket from a key (a
// seat token's hash) to a room code. A node that is asked for a key of a room it does
// not hold finds the room here, then its owner in the leases. Keys are written once.
//
// Thread: any; every function blocks for one round trip to NATS.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cluster/nats_link.h"

struct __kvStore;

namespace cluster {

class RoomDirectory {
  public:
    /// Opens (or creates) the bucket. Throws NatsError.
    RoomDirectory(NatsLink& link, std::string bucket, int replicas);
    ~RoomDirectory();

    /// Records that each key belongs to `code` (keys: letters, digits, '-', '_'). Throws
    /// NatsError when NATS failed.
    void put(const std::vector<std::string>& keys, const std::string& code);
    /// The room of a key, or nullopt when none has it. Throws NatsError.
    std::optional<std::string> find(const std::string& key) const;
    /// Forgets keys (their room is gone). Errors are ignored: a key left over names a
    /// room that no longer exists, which readers treat as none.
    void erase(const std::vector<std::string>& keys);

  private:
    NatsLink& link_;
    std::string bucket_;
    std::shared_ptr<__kvStore> store_;
};

}  // namespace cluster
