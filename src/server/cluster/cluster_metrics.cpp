/*
 * Writes the node's figures to a stream, one metric after another. Running totals come from the
 * struct's atomics and histograms, while figures owned by other objects arrive in Now, read by the
 * caller for this one output. The values are loaded one by one, so they need not belong to the
 * same instant.
 */
#include "server/cluster/cluster_metrics.h"

namespace server {

void ClusterMetrics::render(std::ostream& out, const Now& now) const {
    // Relaxed loads are enough, since no other data is read on the strength of these numbers.
    auto counter = [&](const char* name, const char* help, const std::atomic<std::uint64_t>& v) {
        renderMetric(out, name, "counter", help,
                     static_cast<double>(v.load(std::memory_order_relaxed)));
    };
    renderMetric(out, "ludo_cluster_leases_held", "gauge", "Room leases this node holds.",
                 static_cast<double>(now.leasesHeld));
    counter("ludo_cluster_takeovers_total", "Rooms this node took over from a lapsed lease.",
            takeovers);
    counter("ludo_cluster_rooms_lost_total", "Rooms this node lost to another node.", lost);
    counter("ludo_cluster_snapshot_writes_total",
            "Room snapshots kept in the key-value buckets (one per room per commit).",
            snapshotWrites);
    counter("ludo_cluster_fenced_writes_total",
            "Room commits refused: the lease was not fresh or another node holds the room.",
            fencedWrites);
    // A running total like those above, but kept by the link and passed in as a plain number, so
    // it cannot go through the helper, which takes an atomic.
    renderMetric(out, "ludo_cluster_nats_reconnects_total", "counter",
                 "Reconnections of this node's NATS connection.",
                 static_cast<double>(now.reconnects));
    renderMetric(out, "ludo_cluster_remote_watchers", "gauge",
                 "Spectators linked here watching rooms other nodes hold.",
                 static_cast<double>(now.remoteWatchers));
    // Observed once per report, whereas the snapshot counter grows by the number of snapshots: a
    // report of 3 adds 3 there and one entry here.
    snapshotMs.render(out, "ludo_cluster_snapshot_write_ms",
                      "A commit's wait for its rooms' snapshots to be kept (its commit point).");
    appendMs.render(out, "ludo_cluster_stream_append_ms",
                    "A commit's wait for its events to be appended to the rooms' stream.");
}

}  // namespace server
