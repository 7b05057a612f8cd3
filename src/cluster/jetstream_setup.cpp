/*
 * Prepares JetStream storage through the NATS C client, with both functions turning a failed
 * status into a NatsError. They treat what already exists differently: a bucket is looked up first
 * and used as it stands, while a stream is added first and updated if its name is taken.
 */
#include "cluster/internal/jetstream_setup.h"

#include <nats/nats.h>

#include <algorithm>

namespace cluster {

__kvStore* openBucket(NatsLink& link, const std::string& bucket, int replicas,
                      std::chrono::milliseconds ttl) {
    kvStore* store = nullptr;
    // A bucket found here keeps its own settings; replicas and ttl count only when one is created
    // below.
    if (js_KeyValue(&store, link.jetStream(), bucket.c_str()) == NATS_OK) return store;
    kvConfig config;
    kvConfig_Init(&config);
    config.Bucket = bucket.c_str();
    config.History = 1;
    config.Replicas = replicas;
    config.StorageType = js_FileStorage;
    // For example, 1,000 ms becomes 1,000,000,000 ns, and 0 stays 0.
    config.TTL = ttl.count() * 1'000'000;  // nanoseconds
    natsStatus status = js_CreateKeyValue(&store, link.jetStream(), &config);
    if (status != NATS_OK) {
        throw NatsError("key-value bucket " + bucket + ": " + statusText(status) + " (" +
                        nats_GetLastError(nullptr) + ")");
    }
    return store;
}

void openStream(NatsLink& link, const std::string& name, const std::vector<std::string>& subjects,
                int replicas, std::chrono::milliseconds maxAge) {
    // These pointers, like the name, borrow from the caller's strings, and the vector must live
    // until the last call that uses config.
    std::vector<const char*> subjectPointers;
    for (const std::string& subject : subjects) subjectPointers.push_back(subject.c_str());
    jsStreamConfig config;
    jsStreamConfig_Init(&config);
    config.Name = name.c_str();
    config.Subjects = subjectPointers.data();
    config.SubjectsLen = static_cast<int>(subjectPointers.size());
    config.Storage = js_FileStorage;
    config.Replicas = replicas;
    config.MaxAge = maxAge.count() * 1'000'000;  // nanoseconds
    config.AllowDirect = true;
    // The duplicate window is at most two minutes and never longer than the messages' age, which
    // the server would refuse: a maxAge of 60,000 ms gives a window of one minute.
    config.Duplicates = std::min<int64_t>(config.MaxAge, 120'000'000'000);
    jsStreamInfo* info = nullptr;
    jsErrCode code = static_cast<jsErrCode>(0);
    natsStatus status = js_AddStream(&info, link.jetStream(), &config, nullptr, &code);
    // The name is taken by a stream with other settings, so this one's are applied to it. The new
    // status replaces the first, and the check below judges the update.
    if (status != NATS_OK && code == JSStreamNameExistErr) {
        status = js_UpdateStream(&info, link.jetStream(), &config, nullptr, &code);
    }
    jsStreamInfo_Destroy(info);
    if (status != NATS_OK) {
        throw NatsError("stream " + name + ": " + statusText(status) + " (" +
                        nats_GetLastError(nullptr) + ")");
    }
}

}  // namespace cluster
