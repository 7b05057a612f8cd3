/*
 * Maps keys to room codes in a key-value bucket. Writes go out as acknowledged publishes on the
 * bucket's subjects through the link; reads and deletes use the client's key-value calls.
 */
#include "cluster/room_directory.h"

#include <nats/nats.h>

#include "cluster/internal/jetstream_setup.h"

namespace cluster {

RoomDirectory::RoomDirectory(NatsLink& link, std::string bucket, int replicas)
    : link_(link), bucket_(std::move(bucket)) {
    store_.reset(openBucket(link_, bucket_, replicas, std::chrono::milliseconds{0}),
                 kvStore_Destroy);
}

RoomDirectory::~RoomDirectory() = default;

void RoomDirectory::put(const std::vector<std::string>& keys, const std::string& code) {
    for (const std::string& key : keys) {
        // A key's value is the last message on "$KV.BUCKET.KEY". Keys go one at a time, so a
        // failure midway leaves the earlier ones recorded.
        Published p = link_.publishAndWait("$KV." + bucket_ + "." + key, code, {});
        if (!p.ok) throw NatsError("recording key " + key + " of room " + code + ": " + p.error);
    }
}

std::optional<std::string> RoomDirectory::find(const std::string& key) const {
    kvEntry* entry = nullptr;
    natsStatus status = kvStore_Get(&entry, store_.get(), key.c_str());
    // A deleted key is reported as not found too.
    if (status == NATS_NOT_FOUND) return std::nullopt;
    if (status != NATS_OK) throw NatsError("looking up key " + key + ": " + statusText(status));
    // The value has no terminating null and belongs to the entry, so it is copied by length before
    // the entry is destroyed.
    std::string code(static_cast<const char*>(kvEntry_Value(entry)),
                     static_cast<std::size_t>(kvEntry_ValueLen(entry)));
    kvEntry_Destroy(entry);
    return code;
}

void RoomDirectory::erase(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) kvStore_Delete(store_.get(), key.c_str());
}

}  // namespace cluster
