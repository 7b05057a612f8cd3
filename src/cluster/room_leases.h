#pragma once
// Which node owns which room: a JetStream key-value bucket from room code to the owning
// node and an epoch. A room's key is created only if absent (so a code is unique across
// the nodes) and held as a lease, renewed by compare-and-set on the key's revision.
// A node that could not renew within three quarters of the lease stops writing for the
// room; a node that sees a room's revision unchanged for a whole lease takes the room
// over by compare-and-set too, with the epoch bumped, so at most one node writes for a
// room at a time and a stale owner's next renewal is refused.
//
// Every node watches the whole bucket, so it knows every room's owner (for routing) and
// notices lapsed leases without polling. Thread: the loop's (nats_link.h), but for the
// functions that say "any thread": those block, and the store writer or a worker calls
// them.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

#include "cluster/nats_link.h"

struct __kvStore;

namespace cluster {

struct Owner {
    std::string node;
    std::string url;  ///< where clients reach the owner (for a redirect)
    std::uint64_t epoch = 0;
    std::uint64_t revision = 0;  ///< the key's revision this was read at
    bool quiet = false;  ///< not renewed for half a lease, as seen here: its node may be gone
};

struct LeaseTimes {
    std::chrono::milliseconds lease{9000};       ///< a lease lapses this long after its renewal
    std::chrono::milliseconds renewEvery{3000};  ///< how often an owner renews
};

class RoomLeases {
  public:
    using Clock = std::chrono::steady_clock;

    struct Events {
        /// This node may no longer write for the room: another node took it, or the lease
        /// could not be renewed in time. The room must be dropped here.
        std::function<void(const std::string& code)> lost;
        /// Another node's lease of the room lapsed; `takeOver` it (or leave it to others).
        /// Reported once per revision, to the node the room prefers among the live ones
        /// first, to the others half a lease later.
        std::function<void(const std::string& code, const Owner& lapsed)> lapsed;
    };

    /// Opens (or creates) the bucket `bucket` with `replicas` copies and starts watching
    /// it; blocks until the bucket's present keys are read. Throws NatsError. `node`:
    /// letters, digits, '-' and '_'; `url` without spaces.
    RoomLeases(NatsLink& link, std::string bucket, std::string node, std::string url,
               LeaseTimes times, int replicas, Events events);
    ~RoomLeases();
    RoomLeases(const RoomLeases&) = delete;
    RoomLeases& operator=(const RoomLeases&) = delete;

    /// Claims a new room: true when the code was free and is now this node's at epoch 1,
    /// false when it is taken (pick another code) or NATS failed. Any thread; blocks for
    /// one round trip.
    bool claim(const std::string& code);

    /// Takes a lapsed room over from `from`: the new epoch when this node won it, nullopt
    /// when another node did or the owner renewed after all. Any thread; blocks.
    std::optional<std::uint64_t> takeOver(const std::string& code, const Owner& from);

    /// Gives a room up for good (it ended or expired): its key is deleted. Any thread.
    void release(const std::string& code);

    /// Stops holding a room without deleting its key (it was lost or is handed on).
    void forget(const std::string& code);

    /// Whether this node owns the room and its lease is fresh enough to write. Any thread.
    bool mayWrite(const std::string& code) const;
    /// The room's owner as this node last saw it, or nullopt when unknown.
    std::optional<Owner> owner(const std::string& code) const;
    std::size_t ownedCount() const;
    const std::string& node() const { return node_; }

    /// Renews the leases that are due, fences this node's leases that went stale and
    /// reports lapsed ones. Call it on the loop every tenth of a lease or so.
    void tick();

  private:
    struct Held {
        std::uint64_t epoch = 0;
        std::uint64_t revision = 0;
        Clock::time_point confirmedSend;  ///< when the last renewal that succeeded was sent
        Clock::time_point lastSend;
        bool inFlight = false;
    };
    struct Seen {
        Owner owner;
        Clock::time_point changedAt;
        bool reported = false;
    };

    std::string value(std::uint64_t epoch) const;
    std::string subject(const std::string& code) const;
    void write(const std::string& code, std::uint64_t expectedRevision, std::uint64_t epoch,
               std::function<void(Published)> done);
    std::optional<std::uint64_t> hold(const std::string& code, std::uint64_t expectedRevision,
                                      std::uint64_t epoch);
    void renew(const std::string& code, Held& held, Clock::time_point now);
    void drop(const std::string& code);
    void watched(const std::string& code, std::optional<Owner> owner);
    bool preferred(const std::string& code, Clock::time_point now) const;
    void watchLoop();

    NatsLink& link_;
    std::string bucket_;
    std::string node_;
    std::string url_;
    LeaseTimes times_;
    Events events_;
    std::shared_ptr<__kvStore> store_;  ///< shared with blocking jobs still running
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    mutable std::mutex ownedMutex_;  ///< guards owned_ (read and written off the loop too)
    std::unordered_map<std::string, Held> owned_;
    std::unordered_map<std::string, Seen> seen_;
    std::unordered_map<std::string, Clock::time_point> nodeSeenAt_;  ///< last renewal seen per node

    std::atomic<bool> stopWatching_{false};
    std::thread watcher_;
};

}  // namespace cluster
