/*
 * Keeps rooms by pairing each commit to the room log with a cache of the last snapshot per room,
 * and turns snapshots into a stored text with a state line in front, and back. A commit first
 * gathers its work under the mutex, then talks to NATS with the mutex released: new token hashes,
 * then the log, then the rooms to forget. The cache and the set of hashes already sent are shared
 * by commits and by the calls that adopt or drop a room.
 */
#include "server/cluster/nats_room_store.h"

#include <charconv>

#include "cluster/room_directory.h"

namespace server {

namespace {

constexpr std::string_view kLive = "live\n";
constexpr std::string_view kExpired = "expired ";

// The seat tokens' hashes a room snapshot names (64 hexadecimal digits each).
std::vector<std::string> tokenHashes(const std::string& snapshot) {
    static constexpr std::string_view kField = "\"tokenHash\":\"";
    std::vector<std::string> out;
    for (std::size_t at = snapshot.find(kField); at != std::string::npos;
         at = snapshot.find(kField, at + 1)) {
        std::size_t start = at + kField.size();
        std::size_t end = snapshot.find('"', start);
        if (end == std::string::npos) break;
        std::string hash = snapshot.substr(start, end - start);
        // Anything but 64 lower-case hex digits is skipped, so an empty or shortened value never
        // becomes a key in the tokens' bucket.
        bool hex =
            hash.size() == 64 && hash.find_first_not_of("0123456789abcdef") == std::string::npos;
        if (hex) out.push_back(std::move(hash));
    }
    return out;
}

}  // namespace

NatsRoomStore::NatsRoomStore(cluster::NatsLink& link, cluster::RoomLeases& leases,
                             cluster::RoomLog& log, int replicas)
    : link_(link),
      leases_(leases),
      log_(log),
      tokens_(std::make_unique<cluster::RoomDirectory>(link, "ludo_tokens", replicas)) {}

// Defined here because the header only forward-declares RoomDirectory, and the unique_ptr needs
// the complete type to delete it.
NatsRoomStore::~NatsRoomStore() = default;

// Puts one state line before the snapshot: "{}" becomes "live\n{}", or "expired 1700\n{}" with an
// expiry of 1700. storedRoom() takes it apart, so the two must change together.
std::string NatsRoomStore::storedSnapshot(const std::string& snapshot,
                                          std::optional<std::int64_t> expiredAt) {
    if (!expiredAt) return std::string(kLive) + snapshot;
    return std::string(kExpired) + std::to_string(*expiredAt) + '\n' + snapshot;
}

StoredRoom NatsRoomStore::storedRoom(const std::string& code, const cluster::RoomRecord& record) {
    StoredRoom room;
    room.code = code;
    std::string_view value = record.snapshot;
    // Only the first newline separates, so the snapshot may hold newlines itself. In "expired
    // 1700\n{}" it is at 12: the number starts at 8 and the snapshot at 13.
    std::size_t newline = value.find('\n');
    if (newline == std::string_view::npos) {
        throw StoreError("room " + code + ": its stored snapshot has no state line");
    }
    std::string_view state = value.substr(0, newline);
    if (state.substr(0, kExpired.size()) == kExpired) {
        std::int64_t at = 0;
        std::string_view number = state.substr(kExpired.size());
        std::from_chars(number.data(), number.data() + number.size(), at);
        room.expiredAt = at;
    } else if (state != kLive.substr(0, kLive.size() - 1)) {
        throw StoreError("room " + code + ": its stored snapshot has an unknown state");
    }
    room.snapshot = std::string(value.substr(newline + 1));
    for (const cluster::LoggedEvent& e : record.last) room.recent.push_back({e.seq, e.text});
    return room;
}

void NatsRoomStore::commit(const std::vector<RoomWrite>& writes) {
    std::vector<cluster::RoomCommit> commits;
    std::vector<std::pair<std::vector<std::string>, std::string>> newTokens;
    std::vector<std::string> forgotten;
    {
        // The lock covers only the gathering. It must be gone before the calls below: they wait on
        // NATS, and dropped() takes the same mutex, which is not recursive.
        std::lock_guard lock(mutex_);
        for (const RoomWrite& w : writes) {
            if (w.forget) {
                forgotten.push_back(w.code);
                continue;
            }
            std::string& last = snapshots_[w.code];
            // A write without a snapshot stores the last one again, under the state line its own
            // expiry gives, so the log gets a full record with each commit.
            if (!w.snapshot.empty()) last = w.snapshot;
            cluster::RoomCommit c{w.code, {}, storedSnapshot(last, w.expiredAt)};
            for (const StoredEvent& e : w.events) c.events.push_back({e.seq, e.text});
            commits.push_back(std::move(c));
            std::vector<std::string> fresh;
            for (std::string& hash : tokenHashes(w.snapshot)) {
                // insert() copies the hash and tells whether it was new, so a hash that recurs in
                // later snapshots of the room is sent to the bucket once.
                if (tokensKept_.insert(hash).second) fresh.push_back(std::move(hash));
            }
            if (!fresh.empty()) newTokens.emplace_back(std::move(fresh), w.code);
        }
    }
    try {
        // The tokens first: a player sent to another node finds the room as soon as the
        // welcome with the token can reach it.
        for (const auto& [hashes, code] : newTokens) tokens_->put(hashes, code);
        // The log returns the codes it refused. The throw names the first and leaves before the
        // loop below, so no room is forgotten in a commit that failed.
        std::vector<std::string> refused = log_.commit(commits);
        if (!refused.empty()) {
            throw StoreError("room " + refused.front() +
                             " is no longer this node's: its lease lapsed or another node took it");
        }
    } catch (const cluster::NatsError& e) {
        throw StoreError(std::string("NATS: ") + e.what());
    }
    for (const std::string& code : forgotten) {
        log_.erase(code);
        leases_.release(code);
        dropped(code);
    }
}

std::vector<StoredRoom> NatsRoomStore::loadRooms(std::size_t) {
    return {};
}

std::vector<StoredEvent> NatsRoomStore::eventsOf(const std::string& code, std::uint64_t fromSeq) {
    std::vector<StoredEvent> out;
    try {
        for (cluster::LoggedEvent& e : log_.eventsOf(code, fromSeq)) {
            out.push_back({e.seq, std::move(e.text)});
        }
    } catch (const cluster::NatsError& e) {
        throw StoreError(std::string("NATS: ") + e.what());
    }
    return out;
}

bool NatsRoomStore::claimCode(const std::string& code) {
    // The lease comes first: a code that cannot be claimed returns before any log is opened for
    // it.
    if (!leases_.claim(code)) return false;
    log_.openNew(code, 1);
    return true;
}

bool NatsRoomStore::owns(const std::string& code) {
    return leases_.mayWrite(code);
}

std::optional<std::string> NatsRoomStore::roomOfToken(const std::string& tokenHash) const {
    try {
        return tokens_->find(tokenHash);
    } catch (const cluster::NatsError&) {
        return std::nullopt;  // NATS away: as if unknown; the client tries again
    }
}

// Takes the snapshot without its state line, as commit() adds one when it stores the cached text
// again. Its hashes count as kept because commit() puts tokens in the bucket before the log takes
// the snapshot naming them.
void NatsRoomStore::adopted(const std::string& code, const std::string& snapshot) {
    std::lock_guard lock(mutex_);
    snapshots_[code] = snapshot;
    for (std::string& hash : tokenHashes(snapshot)) tokensKept_.insert(std::move(hash));
}

void NatsRoomStore::dropped(const std::string& code) {
    log_.close(code);
    std::lock_guard lock(mutex_);
    snapshots_.erase(code);
}

}  // namespace server
