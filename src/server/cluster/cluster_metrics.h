// A cluster node's own figures on its GET /metrics, beside the server's: the leases it
// holds, the rooms it took over and lost, its commits' snapshot writes, stream appends
// and fenced (refused) writes, and the NATS connection's reconnects.
//
// Threads: the counters are atomic, counted on the loop, the store writer's thread and
// the link's workers; render() on the loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>

#include "server/metrics.h"

namespace server {

struct ClusterMetrics {
    std::atomic<std::uint64_t> takeovers{0};       // rooms this node took over
    std::atomic<std::uint64_t> lost{0};            // rooms this node lost to another
    std::atomic<std::uint64_t> snapshotWrites{0};  // snapshots kept (each commit's point)
    std::atomic<std::uint64_t> fencedWrites{0};    // room commits refused: lease gone or taken
    MsHistogram snapshotMs;                        // a commit's wait for its snapshot puts
    MsHistogram appendMs;                          // a commit's wait for its stream appends

    struct Now {
        std::size_t leasesHeld = 0;
        std::uint64_t reconnects = 0;
        std::size_t remoteWatchers = 0;  // watchers here of rooms other nodes hold
    };
    void render(std::ostream& out, const Now& now) const;
};

}  // namespace server
