#pragma once
// The rooms' durable record in JetStream. Each commit of a room writes, in this order:
//  1. its snapshot, with the events of this commit, into a key-value bucket, by
//     compare-and-set on the key's revision: the commit point (snapshot and events are
//     kept together or not at all), refused for a writer the room was taken from;
//  2. its events to the room's subject of one stream, expecting the subject's last
//     message (a stale writer is refused there too): the room's whole history in order.
// Only then may the server broadcast them. A take-over reads the snapshot, appends to
// the stream whatever of the last commit did not reach it (the writer died between the
// two steps; message ids keep each append once), appends a marker that fences the old
// writer, and rewrites the snapshot at the new epoch.
//
// The bytes of events and snapshots are the room server's own; this layer does not
// read them. Thread: every function may be called from any thread (the store writer's,
// a worker's); `commit` and `recover` block on NATS.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cluster/nats_link.h"

struct __kvStore;

namespace cluster {

struct LoggedEvent {
    std::uint64_t seq = 0;  ///< the room's own event number (1, 2, ... without gaps)
    std::string text;
};

/// One room's part of a commit: its new events, in order after the logged ones, and its
/// snapshot as of the last of them (or of now, when there are none).
struct RoomCommit {
    std::string code;
    std::vector<LoggedEvent> events;
    std::string snapshot;
};

/// A room as last committed: its snapshot and the events of its last commit.
struct RoomRecord {
    std::string snapshot;
    std::uint64_t epoch = 0;        ///< the epoch that wrote it
    std::vector<LoggedEvent> last;  ///< the last commit's events
};

/// The names of the record: `shards` streams and snapshot buckets, a room in shard
/// hash(code) % shards, so that JetStream writes them in parallel (each stream is
/// written in order by one goroutine of its server). Every node must use the same.
struct LogNames {
    std::string stream = "LUDO_ROOMS";         ///< shard k: LUDO_ROOMS_k
    std::string subjectPrefix = "ludo.room.";  ///< a room's events: prefix + k + '.' + code
    std::string snapshots = "ludo_snapshots";  ///< shard k: ludo_snapshots_k
    int shards = 4;
};

/// What a commit reports for monitoring, called on the committing thread (set before the
/// first commit). Any of them may be empty.
struct LogReports {
    /// A commit's snapshot puts: how many succeeded, and the wait for all of them.
    std::function<void(std::size_t count, double ms)> snapshotsKept;
    std::function<void(double ms)> appended;  ///< the wait for a commit's events in the stream
    std::function<void(const std::string& code)> fenced;  ///< a room's commit refused
};

class RoomLog {
  public:
    /// Opens (or creates) the stream and the snapshot bucket. Blocking; throws NatsError.
    /// `mayWrite(code)` (called from any thread): whether this node's lease lets it write
    /// for the room now.
    RoomLog(NatsLink& link, LogNames names, int replicas,
            std::function<bool(const std::string& code)> mayWrite);
    ~RoomLog();
    RoomLog(const RoomLog&) = delete;
    RoomLog& operator=(const RoomLog&) = delete;

    void setReports(LogReports reports) { reports_ = std::move(reports); }

    /// Starts writing a new room (its code was just claimed) at `epoch`.
    void openNew(const std::string& code, std::uint64_t epoch);

    /// Keeps each room's commit (above), the rooms' writes in parallel; a room named
    /// more than once commits once, its events in order and its last snapshot. Returns the codes
    /// whose commit was refused: not open here, no fresh lease, or another writer; such a
    /// room is closed here and kept nothing of this commit. Throws NatsError when NATS
    /// failed (away past the retries): then what was kept is unknown to the caller, and
    /// a take-over (or a restart) settles it from the record.
    std::vector<std::string> commit(const std::vector<RoomCommit>& commits);

    /// Takes a room's record over at `epoch` (the lease is won already): repairs and
    /// fences it as above and opens the room here. nullopt when the room has no record.
    /// Throws NatsError when NATS failed or another node took the room meanwhile.
    std::optional<RoomRecord> recover(const std::string& code, std::uint64_t epoch);

    /// Reads a room's snapshot without taking anything (tools, tests).
    std::optional<RoomRecord> peek(const std::string& code) const;

    /// Stops writing for the room here (lost or handed on); its record stays.
    void close(const std::string& code);
    /// Deletes the room's record for good (it was forgotten), after closing it.
    void erase(const std::string& code);

    /// The room's logged events numbered `fromSeq` or later, in order. Blocking.
    std::vector<LoggedEvent> eventsOf(const std::string& code, std::uint64_t fromSeq) const;

    /// The room's subject in its shard's stream, and its shard's snapshot bucket.
    std::string subject(const std::string& code) const;
    const std::string& snapshotBucketOf(const std::string& code) const {
        return snapshotBuckets_[shardOf(code)];
    }

  private:
    struct Room {
        std::uint64_t epoch = 0;
        std::uint64_t lastSequence = 0;      ///< the subject's last stream message
        std::uint64_t snapshotRevision = 0;  ///< the snapshot key's revision (0: none yet)
    };

    std::optional<Room> openRoom(const std::string& code) const;
    void setRoom(const std::string& code, std::optional<Room> room);
    std::string snapshotSubject(const std::string& code) const;
    std::size_t shardOf(const std::string& code) const;
    const std::string& streamOf(const std::string& code) const { return streams_[shardOf(code)]; }
    __kvStore* snapshotsOf(const std::string& code) const {
        return snapshots_[shardOf(code)].get();
    }

    NatsLink& link_;
    LogNames names_;
    std::function<bool(const std::string&)> mayWrite_;
    LogReports reports_;
    std::vector<std::string> streams_;
    std::vector<std::string> snapshotBuckets_;
    std::vector<std::shared_ptr<__kvStore>> snapshots_;  ///< shared with jobs still running
    mutable std::mutex roomsMutex_;
    std::unordered_map<std::string, Room> rooms_;
};

}  // namespace cluster
