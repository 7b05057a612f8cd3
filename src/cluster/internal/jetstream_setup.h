#pragma once
// Opening the cluster's buckets and stream at start-up: each is bound if it exists and
// created otherwise. Blocking; throws NatsError naming the bucket or stream.

#include <chrono>
#include <string>
#include <vector>

#include "cluster/nats_link.h"

struct __kvStore;

namespace cluster {

/// The header of a compare-and-set publish: the subject's last stream position it
/// expects (0: no message on the subject yet).
inline constexpr const char* kExpectedLastSubjectSequence = "Nats-Expected-Last-Subject-Sequence";

/// A key-value bucket keeping one value per key, `replicas` copies (1 to 5), values that
/// live `ttl` (0: for ever). The caller destroys it with kvStore_Destroy.
__kvStore* openBucket(NatsLink& link, const std::string& bucket, int replicas,
                      std::chrono::milliseconds ttl);

/// A file-backed stream named `name` over `subjects`, readable by direct gets,
/// `replicas` copies, its messages kept for `maxAge`.
void openStream(NatsLink& link, const std::string& name, const std::vector<std::string>& subjects,
                int replicas, std::chrono::milliseconds maxAge);



}  // namespace cluster
