/*
 * Writes the rooms' commits to JetStream, repairs and takes over a room's record, and reads its
 * history back. A room is written only while it has an entry in the map of open rooms, which
 * openNew or recover puts there and a refused commit, close or erase removes. The entry holds the
 * epoch and the two sequence numbers that the next writes name as their expected predecessors, so
 * a writer that fell behind is refused by the server rather than by any check here. The mutex
 * covers only the map and is never held across a network call. Snapshot and events of a room
 * always go to the same shard, computed from its code.
 */
#include "cluster/room_log.h"

#include <nats/nats.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>

#include "cluster/internal/jetstream_setup.h"
#include "cluster/internal/record_format.h"

namespace cluster {

namespace {

// JetStream drops a message whose id it saw recently, so a publish repeated after a lost answer
// does not store a second copy.
constexpr const char* kMessageId = "Nats-Msg-Id";
constexpr const char* kEpoch = "Ludo-Epoch";
constexpr const char* kLastEvent = "Ludo-Last-Event";
constexpr const char* kKind = "Ludo-Kind";
// Marks a message that carries no events: recover writes it to move the subject's last sequence
// on, and eventsOf skips it.
constexpr const char* kTakeover = "takeover";
constexpr int kAttempts = 8;  // a write tried this often (NATS away) before it fails
constexpr std::chrono::hours kKeep{24 * 7};

// Gives an empty string when the header is absent. The value is copied because the pointer belongs
// to the message, which the caller destroys.
std::string header(natsMsg* msg, const char* key) {
    const char* value = nullptr;
    if (natsMsgHeader_Get(msg, key, &value) != NATS_OK || value == nullptr) return {};
    return value;
}

// For a marker, lastEvent is the event it follows, so a later recover that finds a marker at the
// end still learns how far the log reaches.
struct StreamMessage {
    std::uint64_t sequence = 0;
    std::uint64_t lastEvent = 0;  ///< the last event number it carries (or follows)
    bool marker = false;
    std::string data;
};

// A message of a room's subject by a direct get, or nullopt when there is none.
std::optional<StreamMessage> directGet(jsCtx* js, const std::string& stream,
                                       jsDirectGetMsgOptions& get, const std::string& subject) {
    natsMsg* msg = nullptr;
    natsStatus status = js_DirectGetMsg(&msg, js, stream.c_str(), nullptr, &get);
    // An empty subject, or the end of a walk over it, is a normal outcome for the callers; other
    // failures throw.
    if (status == NATS_NOT_FOUND) return std::nullopt;
    if (status != NATS_OK) throw NatsError("reading " + subject + ": " + statusText(status));
    StreamMessage out;
    out.sequence = parseNumber(header(msg, "Nats-Sequence"));
    out.lastEvent = parseNumber(header(msg, kLastEvent));
    out.marker = header(msg, kKind) == kTakeover;
    out.data.assign(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
    natsMsg_Destroy(msg);
    if (out.sequence == 0) throw NatsError("reading " + subject + ": no sequence in the answer");
    return out;
}

// Waits for a set of publishes answered on the client's threads.
class Answers {
  public:
    // The object must outlive its callbacks, which hold a bare pointer to it, so wait() has to
    // return before it goes. Each slot is called exactly once: the countdown does not tell a
    // repeated answer from a missing one.
    explicit Answers(std::size_t count) : results_(count), left_(count) {}
    std::function<void(Published)> slot(std::size_t i) {
        return [this, i](Published p) {
            std::lock_guard lock(mutex_);
            results_[i] = std::move(p);
            // Notified with the lock still held, so the waiter cannot return and destroy this
            // object before the call is done.
            if (--left_ == 0) done_.notify_all();
        };
    }
    std::vector<Published>& wait() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return left_ == 0; });
        return results_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<Published> results_;
    std::size_t left_;
};

// One publish kept whole, so that a retry sends the same bytes, expected sequence and message id.
struct Write {
    std::string subject;
    std::string data;
    Headers headers;
};

// Sends the writes in parallel, each again while NATS fails but for a refusal; returns
// each one's outcome. Throws NatsError when one failed kAttempts times.
std::vector<Published> writeAll(NatsLink& link, const std::vector<Write>& writes) {
    std::vector<Published> outcome(writes.size());
    std::vector<std::size_t> todo(writes.size());
    for (std::size_t i = 0; i < writes.size(); ++i) todo[i] = i;
    for (int attempt = 1; !todo.empty(); ++attempt) {
        Answers answers(todo.size());
        for (std::size_t k = 0; k < todo.size(); ++k) {
            const Write& w = writes[todo[k]];
            // This thread blocks in wait() next, so the answers must not depend on it coming free.
            link.publish(w.subject, w.data, w.headers, answers.slot(k), NatsLink::Answer::inPlace);
        }
        std::vector<Published>& got = answers.wait();
        std::vector<std::size_t> again;
        for (std::size_t k = 0; k < todo.size(); ++k) {
            // A wrong last sequence is a final answer: another message is already there, and
            // sending again would not change that. The caller finds it as an outcome that is not
            // ok.
            if (got[k].ok || got[k].wrongLastSequence) {
                outcome[todo[k]] = std::move(got[k]);
            } else if (attempt >= kAttempts) {
                // Writes of this batch that did succeed stay in JetStream, but the caller gets no
                // outcomes to tell which.
                throw NatsError("writing " + writes[todo[k]].subject + ": " + got[k].error);
            } else {
                again.push_back(todo[k]);  // the same message id: JetStream keeps it once
            }
        }
        todo = std::move(again);
    }
    return outcome;
}

}  // namespace

RoomLog::RoomLog(NatsLink& link, LogNames names, int replicas,
                 std::function<bool(const std::string&)> mayWrite)
    : link_(link), names_(std::move(names)), mayWrite_(std::move(mayWrite)) {
    // At least one shard is made, so the modulo in shardOf never divides by zero. Shard 0 with
    // prefix "ludo.room." takes "ludo.room.0.*"; the star matches a single token, so a room code
    // must not contain a dot.
    for (int k = 0; k < std::max(1, names_.shards); ++k) {
        std::string shard = std::to_string(k);
        streams_.push_back(names_.stream + "_" + shard);
        openStream(link_, streams_.back(), {names_.subjectPrefix + shard + ".*"}, replicas, kKeep);
        snapshotBuckets_.push_back(names_.snapshots + "_" + shard);
        // The deleter frees the bucket handle with its last holder, which may be a job started by
        // erase.
        snapshots_.emplace_back(openBucket(link_, snapshotBuckets_.back(), replicas, kKeep),
                                kvStore_Destroy);
    }
}

RoomLog::~RoomLog() = default;

// A key-value bucket is a stream with one subject per key. Publishing to that subject directly
// allows a message id and parallel sends, and the sequence in the answer is the key's new
// revision.
std::string RoomLog::snapshotSubject(const std::string& code) const {
    return "$KV." + snapshotBuckets_[shardOf(code)] + "." + code;
}

std::size_t RoomLog::shardOf(const std::string& code) const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a: every node must shard alike
    for (char c : code) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and
        // nodes on different platforms would pick different shards.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // A hash of 10 gives shard 2 of 4 but shard 0 of 5: with another shard count, existing records
    // would be looked for in the wrong place.
    return static_cast<std::size_t>(h % snapshots_.size());
}

std::string RoomLog::subject(const std::string& code) const {
    return names_.subjectPrefix + std::to_string(shardOf(code)) + "." + code;
}

// Returns a copy, so a commit can work on it through its network waits without the lock.
std::optional<RoomLog::Room> RoomLog::openRoom(const std::string& code) const {
    std::lock_guard lock(roomsMutex_);
    auto it = rooms_.find(code);
    if (it == rooms_.end()) return std::nullopt;
    return it->second;
}

void RoomLog::setRoom(const std::string& code, std::optional<Room> room) {
    std::lock_guard lock(roomsMutex_);
    if (room) {
        rooms_[code] = *room;
    } else {
        rooms_.erase(code);
    }
}

void RoomLog::openNew(const std::string& code, std::uint64_t epoch) {
    // Zero for both sequences makes the first commit expect that neither the snapshot key nor the
    // event subject has a message yet.
    setRoom(code, Room{epoch, 0, 0});
}

std::vector<std::string> RoomLog::commit(const std::vector<RoomCommit>& given) {
    // A room named twice (batches gone together) commits once: its events in order, its
    // last snapshot.
    std::vector<RoomCommit> commits;
    // Maps a code to its index in commits, since a pointer would dangle when the vector grows.
    // Batches with events 1, 2 and then 3 for one room become one commit of 1, 2, 3 with the
    // second snapshot.
    std::unordered_map<std::string, std::size_t> at;
    for (const RoomCommit& c : given) {
        auto [it, added] = at.emplace(c.code, commits.size());
        if (added) {
            commits.push_back(c);
            continue;
        }
        RoomCommit& merged = commits[it->second];
        merged.events.insert(merged.events.end(), c.events.begin(), c.events.end());
        merged.snapshot = c.snapshot;
    }
    std::vector<std::string> refused;
    std::vector<const RoomCommit*> going;
    std::vector<Room> rooms;
    for (const RoomCommit& c : commits) {
        // The copy is written back only once the writes succeeded. Two commits of one room must
        // not overlap, as both would start from the same revision.
        std::optional<Room> room = openRoom(c.code);
        if (!room || !mayWrite_(c.code)) {
            setRoom(c.code, std::nullopt);
            refused.push_back(c.code);
            continue;
        }
        // Pointers into commits hold from here on, because it no longer grows. going[i], rooms[i]
        // and later kept[i] describe the same room.
        going.push_back(&c);
        rooms.push_back(*room);
    }

    // 1. The snapshots: the commit point.
    std::vector<Write> snapshots;
    for (std::size_t i = 0; i < going.size(); ++i) {
        const RoomCommit& c = *going[i];
        // The id names the state the snapshot replaces: room ABCD at epoch 1 and revision 0 gives
        // "s.ABCD.1.0". It stays the same over the retries and changes once a commit has moved the
        // revision.
        std::string id = "s." + c.code + '.' + std::to_string(rooms[i].epoch) + '.' +
                         std::to_string(rooms[i].snapshotRevision);
        snapshots.push_back(
            {snapshotSubject(c.code),
             snapshotValue(rooms[i].epoch, c.snapshot, c.events),
             {{kExpectedLastSubjectSequence, std::to_string(rooms[i].snapshotRevision)},
              {kMessageId, id}}});
    }
    const auto snapshotStart = std::chrono::steady_clock::now();
    std::vector<Published> kept = writeAll(link_, snapshots);
    if (reports_.snapshotsKept && !snapshots.empty())
        reports_.snapshotsKept(
            static_cast<std::size_t>(
                std::count_if(kept.begin(), kept.end(), [](const Published& p) { return p.ok; })),
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                      snapshotStart)
                .count());

    // 2. The events, of the rooms whose snapshot was kept.
    std::vector<Write> appends;
    // Rooms without events get no append, so positions shift: if the second of three rooms has
    // none, appended is {0, 2} and logged[1] belongs to room 2.
    std::vector<std::size_t> appended;
    for (std::size_t i = 0; i < going.size(); ++i) {
        const RoomCommit& c = *going[i];
        // With its snapshot refused, the room's events are not sent, so the stream gets no events
        // from a commit that did not happen.
        if (!kept[i].ok) {
            setRoom(c.code, std::nullopt);
            refused.push_back(c.code);
            continue;
        }
        // The next commit compares against this revision.
        rooms[i].snapshotRevision = kept[i].sequence;
        if (c.events.empty()) {
            setRoom(c.code, rooms[i]);
            continue;
        }
        std::string data;
        frame(data, c.events);
        // The last event number serves as header and as id: events 5 to 7 of ABCD go out as one
        // message with the id "e.ABCD.7", and recover reads the 7 to see what the stream has.
        std::string last = std::to_string(c.events.back().seq);
        appends.push_back({subject(c.code),
                           std::move(data),
                           {{kExpectedLastSubjectSequence, std::to_string(rooms[i].lastSequence)},
                            {kMessageId, "e." + c.code + '.' + last},
                            {kLastEvent, last},
                            {kEpoch, std::to_string(rooms[i].epoch)}}});
        appended.push_back(i);
    }
    const auto appendStart = std::chrono::steady_clock::now();
    std::vector<Published> logged = writeAll(link_, appends);
    if (reports_.appended && !appends.empty())
        reports_.appended(std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - appendStart)
                              .count());
    for (std::size_t k = 0; k < appended.size(); ++k) {
        std::size_t i = appended[k];
        if (logged[k].ok) {
            // A sequence counts the whole shard's stream, so one room's numbers have gaps: its
            // messages may be 120 and then 131.
            rooms[i].lastSequence = logged[k].sequence;
            setRoom(going[i]->code, rooms[i]);
        } else {
            // Another writer moved the subject on: the room was taken (its taker repairs the
            // stream from the snapshot just kept).
            setRoom(going[i]->code, std::nullopt);
            refused.push_back(going[i]->code);
        }
    }
    if (reports_.fenced)
        for (const std::string& code : refused) reports_.fenced(code);
    return refused;
}

std::optional<RoomRecord> RoomLog::peek(const std::string& code) const {
    kvEntry* entry = nullptr;
    // A key that was deleted or purged counts as not found too.
    natsStatus status = kvStore_Get(&entry, snapshotsOf(code), code.c_str());
    if (status == NATS_NOT_FOUND) return std::nullopt;
    if (status != NATS_OK)
        throw NatsError("reading the snapshot of " + code + ": " + statusText(status));
    std::string value(static_cast<const char*>(kvEntry_Value(entry)),
                      static_cast<std::size_t>(kvEntry_ValueLen(entry)));
    kvEntry_Destroy(entry);
    return parseRecord(value, code);
}

std::optional<RoomRecord> RoomLog::recover(const std::string& code, std::uint64_t epoch) {
    // Closed first, so that commits are refused during the take-over and the room stays closed if
    // this returns nothing or throws.
    setRoom(code, std::nullopt);
    std::string subject = this->subject(code);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        kvEntry* entry = nullptr;
        natsStatus status = kvStore_Get(&entry, snapshotsOf(code), code.c_str());
        if (status == NATS_NOT_FOUND) return std::nullopt;
        if (status != NATS_OK) {
            throw NatsError("reading the snapshot of " + code + ": " + statusText(status));
        }
        // Read before the stream is looked at: a commit the old writer makes from here on raises
        // the revision, and the rewrite below is then refused.
        std::uint64_t revision = kvEntry_Revision(entry);
        std::string value(static_cast<const char*>(kvEntry_Value(entry)),
                          static_cast<std::size_t>(kvEntry_ValueLen(entry)));
        kvEntry_Destroy(entry);
        RoomRecord record = parseRecord(value, code);

        // The stream's end: what of the last commit is missing there, appended again.
        jsDirectGetMsgOptions get;
        jsDirectGetMsgOptions_Init(&get);
        get.LastBySubject = subject.c_str();
        std::optional<StreamMessage> end =
            directGet(link_.jetStream(), streamOf(code), get, subject);
        std::uint64_t lastSequence = end ? end->sequence : 0;
        std::uint64_t lastEvent = end ? end->lastEvent : 0;
        std::vector<LoggedEvent> missing;
        // If the last commit held events 4 to 6 and the stream ends at event 4, then 5 and 6 are
        // missing and go out as one message. An empty subject counts as ending at 0.
        for (const LoggedEvent& event : record.last) {
            if (event.seq > lastEvent) missing.push_back(event);
        }
        std::vector<Write> writes;
        if (!missing.empty()) {
            std::string data;
            frame(data, missing);
            std::string last = std::to_string(missing.back().seq);
            writes.push_back({subject,
                              std::move(data),
                              {{kExpectedLastSubjectSequence, std::to_string(lastSequence)},
                               {kMessageId, "e." + code + '.' + last},
                               {kLastEvent, last},
                               {kEpoch, std::to_string(record.epoch)}}});
            Published p = writeAll(link_, writes).front();
            if (!p.ok) continue;  // the old writer appended meanwhile: look again
            lastSequence = p.sequence;
            lastEvent = missing.back().seq;
        }
        // The marker: the old writer's next append expects an older last message.
        writes = {{subject,
                   "",
                   {{kExpectedLastSubjectSequence, std::to_string(lastSequence)},
                    {kKind, kTakeover},
                    {kLastEvent, std::to_string(lastEvent)},
                    {kEpoch, std::to_string(epoch)}}}};
        Published marked = writeAll(link_, writes).front();
        // Refused when something else was appended since the read. The next round starts from the
        // new end of the stream, and an extra marker does no harm.
        if (!marked.ok) continue;
        lastSequence = marked.sequence;
        // The snapshot at the new epoch: the old writer's next commit expects an older one.
        writes = {{snapshotSubject(code),
                   snapshotValue(epoch, record.snapshot, record.last),
                   {{kExpectedLastSubjectSequence, std::to_string(revision)}}}};
        // If this is refused because of a late commit, the marker already stands in the way of
        // that commit's append, so the next round finds its events missing and adds them.
        Published rewritten = writeAll(link_, writes).front();
        if (!rewritten.ok) continue;  // it committed meanwhile: read that commit
        // Opened only now, with the sequences of the marker and the rewritten snapshot, so the
        // first commit here follows directly on both.
        setRoom(code, Room{epoch, lastSequence, rewritten.sequence});
        record.epoch = epoch;
        return record;
    }
    throw NatsError("taking room " + code + " over: its old writer kept writing");
}

void RoomLog::close(const std::string& code) {
    setRoom(code, std::nullopt);
}

void RoomLog::erase(const std::string& code) {
    close(code);
    jsCtx* js = link_.jetStream();
    // The job captures copies and a share of the bucket handle, not this object, so it may still
    // run after the log is destroyed.
    link_.runBlocking([snapshots = snapshots_[shardOf(code)], js, stream = streamOf(code),
                       subject = subject(code), code] {
        jsOptions opts;
        jsOptions_Init(&opts);
        // Limits the purge to this room; without a subject it would empty the shard's stream,
        // other rooms included.
        opts.Stream.Purge.Subject = subject.c_str();
        js_PurgeStream(js, stream.c_str(), &opts, nullptr);
        kvStore_Purge(snapshots.get(), code.c_str(), nullptr);
    });
}

std::vector<LoggedEvent> RoomLog::eventsOf(const std::string& code, std::uint64_t fromSeq) const {
    std::vector<LoggedEvent> events;
    std::string subject = this->subject(code);
    jsDirectGetMsgOptions get;
    jsDirectGetMsgOptions_Init(&get);
    // Together with Sequence this asks for the subject's first message at or after that sequence,
    // so stepping one past each answer skips the other rooms' messages.
    get.NextBySubject = subject.c_str();
    get.Sequence = 1;
    while (std::optional<StreamMessage> message =
               directGet(link_.jetStream(), streamOf(code), get, subject)) {
        get.Sequence = message->sequence + 1;
        // A message is passed over only when its last event is too early. One with events 5 to 7
        // is opened for fromSeq 6, and the check below then leaves out event 5.
        if (message->marker || message->lastEvent < fromSeq) continue;
        for (LoggedEvent& event : unframe(message->data, subject)) {
            if (event.seq >= fromSeq) events.push_back(std::move(event));
        }
    }
    return events;
}

}  // namespace cluster
