/*
 * Keeps track of which node holds which room, by leases stored in a key-value bucket. A lease
 * write names the revision it replaces, so of two nodes writing at once only one succeeds. owned_,
 * under ownedMutex_, has the rooms held here and when each was last confirmed; seen_ and
 * nodeSeenAt_ have what the bucket's watcher reported and belong to the loop. The owner calls tick
 * regularly: it renews leases, gives up those it could not renew and reports rooms whose holder
 * fell silent.
 */
#include "cluster/room_leases.h"

#include <nats/nats.h>

#include <sstream>
#include <unordered_set>

#include "cluster/internal/jetstream_setup.h"

namespace cluster {

namespace {

std::optional<Owner> parseOwner(std::string_view text, std::uint64_t revision) {
    std::istringstream in{std::string(text)};
    Owner owner;
    // Epoch and node are required; a missing URL stays empty. A value that does not parse gives no
    // owner, which watched treats like a deleted key.
    if (!(in >> owner.epoch >> owner.node)) return std::nullopt;
    in >> owner.url;
    owner.revision = revision;
    return owner;
}

// The name is one word of the space-separated lease value, so a space in it would shift the URL.
bool validNode(const std::string& node) {
    if (node.empty() || node.size() > 64) return false;
    for (char c : node) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// A stable hash (FNV-1a): every node must rank the candidates of a room alike.
std::uint64_t rank(const std::string& code, const std::string& node) {
    std::uint64_t h = 1469598103934665603ull;
    // validNode forbids '/', so two different pairs of code and node cannot join into the same
    // text.
    for (char c : code + '/' + node) {
        // Without the cast, a byte above 127 would hash differently on platforms where char is
        // signed.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// The key and the owner of one change of the bucket (no owner: the key was deleted).
// Destroys the entry.
std::pair<std::string, std::optional<Owner>> readEntry(kvEntry* entry) {
    // Key and value belong to the entry, so both are copied before it is destroyed.
    std::string code = kvEntry_Key(entry);
    std::optional<Owner> owner;
    if (kvEntry_Operation(entry) == kvOp_Put) {
        owner = parseOwner(std::string_view(static_cast<const char*>(kvEntry_Value(entry)),
                                            static_cast<std::size_t>(kvEntry_ValueLen(entry))),
                           kvEntry_Revision(entry));
    }
    kvEntry_Destroy(entry);
    return {std::move(code), std::move(owner)};
}

}  // namespace

RoomLeases::RoomLeases(NatsLink& link, std::string bucket, std::string node, std::string url,
                       LeaseTimes times, int replicas, Events events)
    : link_(link),
      bucket_(std::move(bucket)),
      node_(std::move(node)),
      url_(std::move(url)),
      times_(times),
      events_(std::move(events)) {
    if (!validNode(node_)) throw NatsError("node name \"" + node_ + "\": letters, digits, - and _");
    // parseOwner reads up to the next space and would cut such a URL short.
    if (url_.find(' ') != std::string::npos)
        throw NatsError("node URL \"" + url_ + "\" has a space");
    store_.reset(openBucket(link_, bucket_, replicas, std::chrono::milliseconds{0}),
                 kvStore_Destroy);

    kvWatcher* watcher = nullptr;
    natsStatus status = kvStore_WatchAll(&watcher, store_.get(), nullptr);
    if (status != NATS_OK) {
        throw NatsError("watching bucket " + bucket_ + ": " + statusText(status));
    }
    // The present keys are read here, on the loop's thread, before the loop runs; the
    // watcher's thread hands the later changes to the loop.
    for (;;) {
        kvEntry* entry = nullptr;
        status = kvWatcher_Next(&entry, watcher, link_.options().ackWait.count());
        if (status != NATS_OK) {
            kvWatcher_Destroy(watcher);
            throw NatsError("reading bucket " + bucket_ + ": " + statusText(status));
        }
        // The watcher marks the end of the present keys with a null entry.
        if (entry == nullptr) break;
        auto [code, owner] = readEntry(entry);
        // Each key counts as changed just now, so a room whose holder is already gone lapses one
        // lease after this start, not at once.
        watched(code, owner);
    }
    watcher_ = std::thread([this, watcher] {
        while (!stopWatching_) {
            kvEntry* entry = nullptr;
            // The short timeout lets the thread look at stopWatching_ about five times a second,
            // which bounds the wait in the destructor.
            natsStatus next = kvWatcher_Next(&entry, watcher, 200);
            if (next == NATS_TIMEOUT || (next == NATS_OK && entry == nullptr)) continue;
            if (next != NATS_OK) break;
            link_.post([this, alive = std::weak_ptr<int>(alive_), change = readEntry(entry)] {
                // The task can still be queued when this object is destroyed; the weak pointer
                // then finds nothing and `this` is not touched.
                if (alive.lock()) watched(change.first, change.second);
            });
        }
        kvWatcher_Destroy(watcher);
    });
}

RoomLeases::~RoomLeases() {
    // First of all, so that tasks and answers still queued do nothing; the thread is then joined
    // before the members it uses go away.
    alive_.reset();
    stopWatching_ = true;
    if (watcher_.joinable()) watcher_.join();
}

std::string RoomLeases::value(std::uint64_t epoch) const {
    return std::to_string(epoch) + ' ' + node_ + ' ' + url_;
}

std::string RoomLeases::subject(const std::string& code) const {
    return "$KV." + bucket_ + "." + code;
}

void RoomLeases::write(const std::string& code, std::uint64_t expectedRevision, std::uint64_t epoch,
                       std::function<void(Published)> done) {
    // The server accepts the write only if the last message on the key's subject has this
    // sequence; otherwise the answer has wrongLastSequence set.
    link_.publish(subject(code), value(epoch),
                  {{kExpectedLastSubjectSequence, std::to_string(expectedRevision)}},
                  [alive = std::weak_ptr<int>(alive_), done = std::move(done)](Published p) {
                      if (alive.lock()) done(std::move(p));
                  });
}

// Blocks until NATS answers. owned_ changes only on success, and the sequence of the new message
// becomes the revision that the next renewal must name.
std::optional<std::uint64_t> RoomLeases::hold(const std::string& code,
                                              std::uint64_t expectedRevision, std::uint64_t epoch) {
    // Taken before the send, so this node's lease runs out no later than the others reckon, as
    // they start counting when the change reaches them.
    Clock::time_point sent = Clock::now();
    Published p =
        link_.publishAndWait(subject(code), value(epoch),
                             {{kExpectedLastSubjectSequence, std::to_string(expectedRevision)}});
    if (!p.ok) return std::nullopt;
    std::lock_guard lock(ownedMutex_);
    owned_[code] = Held{epoch, p.sequence, sent, sent, false};
    return epoch;
}

bool RoomLeases::claim(const std::string& code) {
    // Revision 0 demands that the subject holds no message yet; a new room starts at epoch 1.
    return hold(code, 0, 1).has_value();
}

std::optional<std::uint64_t> RoomLeases::takeOver(const std::string& code, const Owner& from) {
    // Taking over from epoch 4 at revision 17 writes epoch 5, and only while 17 is still the
    // latest: a renewal by the old holder in between makes it fail. Renewals keep the epoch, so a
    // higher one means a later holder.
    return hold(code, from.revision, from.epoch + 1);
}

void RoomLeases::release(const std::string& code) {
    // Forgotten before the delete, so that mayWrite refuses at once and tick sends no further
    // renewal.
    forget(code);
    // The delete blocks, hence the worker; the job shares the store, so it does not depend on this
    // object still existing.
    link_.runBlocking([store = store_, code] { kvStore_Delete(store.get(), code.c_str()); });
}

void RoomLeases::forget(const std::string& code) {
    std::lock_guard lock(ownedMutex_);
    owned_.erase(code);
}

bool RoomLeases::mayWrite(const std::string& code) const {
    std::lock_guard lock(ownedMutex_);
    auto it = owned_.find(code);
    // Writing stops a quarter of a lease before others may take the room. With a lease of 8 s, it
    // is allowed for less than 6 s after the last confirmed send, and tick gives the room up at 8
    // s.
    return it != owned_.end() && Clock::now() - it->second.confirmedSend < times_.lease * 3 / 4;
}

std::size_t RoomLeases::ownedCount() const {
    std::lock_guard lock(ownedMutex_);
    return owned_.size();
}

std::optional<Owner> RoomLeases::owner(const std::string& code) const {
    {
        std::lock_guard lock(ownedMutex_);
        // Our own record comes first, as the watcher may not have reported the latest write yet.
        if (auto it = owned_.find(code); it != owned_.end()) {
            return Owner{node_, url_, it->second.epoch, it->second.revision};
        }
    }
    auto it = seen_.find(code);
    if (it == seen_.end()) return std::nullopt;
    Owner seen = it->second.owner;
    // Set when no change was seen for over half a lease: a warning that the holder may be gone,
    // before the room lapses.
    seen.quiet = Clock::now() - it->second.changedAt > times_.lease / 2;
    return seen;
}

// Called by tick with ownedMutex_ held. The answer locks the same mutex, so it has to come as a
// later task on the loop, not within this call.
void RoomLeases::renew(const std::string& code, Held& held, Clock::time_point now) {
    held.inFlight = true;
    held.lastSend = now;
    write(code, held.revision, held.epoch, [this, code, now](Published p) {
        {
            std::lock_guard lock(ownedMutex_);
            auto it = owned_.find(code);
            // The room was released or dropped while the renewal was under way.
            if (it == owned_.end()) return;
            it->second.inFlight = false;
            if (p.ok) {
                it->second.revision = p.sequence;
                // The time of the send, not of the answer, for the same reason as in hold.
                it->second.confirmedSend = now;
            }
            // Any other failure (NATS away): tried again at the next tick, fenced meanwhile.
            if (!p.wrongLastSequence) return;
        }
        drop(code);  // someone else holds it now
    });
}

void RoomLeases::drop(const std::string& code) {
    // Done before the callback, so that mayWrite already says no when `lost` runs.
    forget(code);
    if (events_.lost) events_.lost(code);
}

void RoomLeases::watched(const std::string& code, std::optional<Owner> owner) {
    if (!owner) {
        seen_.erase(code);
        return;
    }
    Clock::time_point now = Clock::now();
    // Any lease write shows that its node is alive, whichever room it is for.
    nodeSeenAt_[owner->node] = now;
    Seen& seen = seen_[code];
    seen.owner = std::move(*owner);
    seen.changedAt = now;
    // A new change starts a new lease period, so the room can be reported again if it lapses
    // again.
    seen.reported = false;
    bool overtaken = false;
    {
        std::lock_guard lock(ownedMutex_);
        auto held = owned_.find(code);
        // The revision tells old news from new. If we took over at revision 20, the former
        // holder's 19 may still arrive and is ignored, while another node's 21 means the room is
        // theirs.
        overtaken = held != owned_.end() && seen.owner.node != node_ &&
                    seen.owner.revision > held->second.revision;
    }
    // Another node holds it at a newer revision: ours lapsed while we were not looking.
    if (overtaken) drop(code);
}

bool RoomLeases::preferred(const std::string& code, Clock::time_point now) const {
    // Rendezvous: the live node (itself included) that ranks highest for the code.
    std::uint64_t mine = rank(code, node_);
    for (const auto& [node, at] : nodeSeenAt_) {
        // Nodes not seen for over a lease do not count, so a dead one cannot keep the others from
        // taking a room.
        if (node == node_ || now - at > times_.lease) continue;
        if (rank(code, node) > mine) return false;
    }
    return true;
}

void RoomLeases::tick() {
    Clock::time_point now = Clock::now();
    std::vector<std::string> stale;
    std::unique_lock lock(ownedMutex_);
    for (auto& [code, held] : owned_) {
        // Only collected here: drop takes the mutex held now and would erase from the map being
        // walked.
        if (now - held.confirmedSend >= times_.lease) {
            stale.push_back(code);  // others may hold it already
        } else if (!held.inFlight && now - held.lastSend >= times_.renewEvery) {
            // Changes the entry in place and leaves the map's structure alone, so the loop may go
            // on.
            renew(code, held, now);
        } else if (held.inFlight && now - held.lastSend >= link_.options().ackWait * 2) {
            held.inFlight = false;  // its answer is lost: send again
        }
    }
    // The mutex is not recursive, and drop locks it again.
    lock.unlock();
    for (const std::string& code : stale) drop(code);
    nodeSeenAt_[node_] = now;

    if (!events_.lapsed) return;
    std::unordered_set<std::string> held;
    {
        std::lock_guard ownedLock(ownedMutex_);
        // The codes are copied so that the check below and the callbacks run without the mutex.
        for (const auto& [code, h] : owned_) held.insert(code);
    }
    std::vector<std::pair<std::string, Owner>> lapsed;
    for (auto& [code, seen] : seen_) {
        // A room named for this node but not held (from before a restart) lapses too.
        if (seen.reported || held.count(code)) continue;
        auto quiet = now - seen.changedAt;
        if (quiet < times_.lease) continue;
        // With a lease of 8 s, only the preferred node reports a room that was quiet for 8 to 12
        // s, which keeps the nodes from all rushing for it. From 12 s on any node does, in case
        // the preferred one does not act.
        if (quiet < times_.lease + times_.lease / 2 && !preferred(code, now)) continue;
        // Reported once; only a new change of the key clears this.
        seen.reported = true;
        lapsed.emplace_back(code, seen.owner);
    }
    // Called after the walk, so that a handler does not run while seen_ is being iterated.
    for (const auto& [code, owner] : lapsed) events_.lapsed(code, owner);
}

}  // namespace cluster
