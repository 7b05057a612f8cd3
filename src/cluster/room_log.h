#pragma once
// The rooms' durable record in JetStream: one stream over a subject per room, where
// every accepted event of the room is appended before anyone hears of it, and a
// key-value bucket holding each room's latest snapshot with the stream position it
// covers. A room's appends go one after the other, each expecting the one before as
// its subject's last message, so a writer that another node has taken the room from is
// refused. A take-over reads the snapshot and the events after it, then appends a
// marker that fences the previous writer for good.
//
// Thread: the loop's (nats_link.h). The bytes of events and snapshots are the room
// server's own; this layer does not read them.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cluster/nats_link.h"

struct __kvStore;

namespace cluster {

struct LoggedEvent {
    std::uint64_t sequence = 0;  ///< its position in the stream
    std::string data;
};

/// A room read back for a take-over: its snapshot (empty when it never had one) and the
/// events appended after the position the snapshot covers, oldest first.
struct Recovered {
    std::string snapshot;
    std::uint64_t snapshotUpTo = 0;
    std::vector<LoggedEvent> tail;
};

struct LogNames {
    std::string stream = "LUDO_ROOMS";
    std::string subjectPrefix = "ludo.room.";  ///< a room's events: prefix + code
    std::string snapshots = "ludo_snapshots";
};

class RoomLog {
  public:
    struct Events {
        /// The room's stream or snapshot moved on under this node (another writer): the
        /// room is closed here and must be dropped.
        std::function<void(const std::string& code)> fenced;
    };

    /// Opens (or creates) the stream and the snapshot bucket. Blocking; throws NatsError.
    /// `mayWrite(code)`: whether this node's lease lets it write for the room now.
    RoomLog(NatsLink& link, LogNames names, int replicas,
            std::function<bool(const std::string& code)> mayWrite, Events events);
    ~RoomLog();
    RoomLog(const RoomLog&) = delete;
    RoomLog& operator=(const RoomLog&) = delete;

    /// Starts writing a new room (nothing logged for its code yet).
    void openNew(const std::string& code, std::uint64_t epoch);

    /// Appends one message of the room. `done(sequence)` once JetStream stored it, in the
    /// order of the calls; `done(nullopt)` when it was refused (no lease, another writer,
    /// NATS away past the retries): then this and every later append of the room fail
    /// and the room is closed here.
    void append(const std::string& code, std::string data,
                std::function<void(std::optional<std::uint64_t> sequence)> done);

    /// Stores the room's snapshot: `data` is the room as of the event at stream position
    /// `upTo`. Only the latest one waiting is sent.
    void snapshot(const std::string& code, std::uint64_t upTo, std::string data);

    /// Reads a room taken over at `epoch` (snapshot plus tail) and fences its previous
    /// writer; the room is then open for appends here. `done(nullopt)` when NATS failed.
    void recover(const std::string& code, std::uint64_t epoch,
                 std::function<void(std::optional<Recovered>)> done);

    /// Stops writing for the room (dropped here; its record stays).
    void close(const std::string& code);
    /// Deletes the room's record for good (it ended or expired), after closing it.
    void erase(const std::string& code);

    /// Reads the whole record of a room, every event from the start (tests, tools).
    /// Blocking; call it off the loop or before the loop runs.
    std::vector<LoggedEvent> readAll(const std::string& code) const;

    std::string subject(const std::string& code) const { return names_.subjectPrefix + code; }

  private:
    struct Pending {
        std::string data;
        std::string messageId;
        std::function<void(std::optional<std::uint64_t>)> done;
        int attempts = 0;
    };
    struct Room {
        std::uint64_t epoch = 0;
        std::uint64_t lastSequence = 0;      ///< the subject's last message
        std::uint64_t snapshotRevision = 0;  ///< the snapshot key's revision (0: none)
        std::uint64_t appended = 0;          ///< appends made in this epoch (message ids)
        std::deque<Pending> queue;           ///< front: in flight
        bool inFlight = false;
        std::optional<std::pair<std::uint64_t, std::string>> snapshotWaiting;
        bool snapshotInFlight = false;
    };

    void sendNext(const std::string& code);
    void sendSnapshot(const std::string& code);
    void fence(const std::string& code);

    NatsLink& link_;
    LogNames names_;
    std::function<bool(const std::string&)> mayWrite_;
    Events events_;
    std::shared_ptr<__kvStore> snapshots_;  ///< shared with blocking jobs still running
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::unordered_map<std::string, Room> rooms_;
};

}  // namespace cluster
