/*
 * Counts durations into histogram buckets and writes the server's figures as Prometheus text.
 * observe() adds to a single bucket, the sum and the count through separate relaxed atomics, and
 * render() turns the buckets into running totals when scraped. renderMetrics() joins the counters
 * in ServerMetrics with the room and socket figures the caller gathered in MetricsView, and
 * returns one string.
 */
#include "server/metrics.h"

#include <cmath>
#include <sstream>

namespace server {

void MsHistogram::observe(double ms) {
    // Bounds are inclusive: 5 ms stops at index 2 (bound 5), 7 ms at index 3 (bound 10). 6000 ms
    // passes all twelve and lands in the extra slot, index 12. NaN compares false and lands in
    // index 0.
    std::size_t i = 0;
    while (i < kBucketsMs.size() && ms > kBucketsMs[i]) ++i;
    counts_[i].fetch_add(1, std::memory_order_relaxed);
    // The sum is kept in whole microseconds, so 2.5 ms adds 2500. Negative, NaN and infinite
    // values add 0, because converting them to an unsigned integer is undefined.
    const double micros = std::isfinite(ms) && ms > 0 ? ms * 1000 : 0;
    sumMicros_.fetch_add(static_cast<std::uint64_t>(micros), std::memory_order_relaxed);
    count_.fetch_add(1, std::memory_order_relaxed);
}

void MsHistogram::render(std::ostream& out, const char* name, const char* help) const {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " histogram\n";
    // Each slot holds only its own observations, while an le bucket counts everything up to its
    // bound. Slots of 3 and 2 are written as 3 and 5.
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < kBucketsMs.size(); ++i) {
        cumulative += counts_[i].load(std::memory_order_relaxed);
        out << name << "_bucket{le=\"" << kBucketsMs[i] << "\"} " << cumulative << '\n';
    }
    // The last slot holds what exceeded the largest bound. _count prints this total rather than
    // count_, so it equals the +Inf bucket even if observe() runs during the scrape.
    cumulative += counts_.back().load(std::memory_order_relaxed);
    out << name << "_bucket{le=\"+Inf\"} " << cumulative << '\n'
        << name << "_sum " << static_cast<double>(sumMicros_.load(std::memory_order_relaxed)) / 1000
        << '\n'
        << name << "_count " << cumulative << '\n';
}

void renderMetric(std::ostream& out, const char* name, const char* type, const char* help,
                  double value) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n'
        << name << ' ' << value << '\n';
}

std::string renderMetrics(const ServerMetrics& m, const MetricsView& v) {
    std::ostringstream out;
    // The default of 6 significant digits would print 1234567 as 1.23457e+06.
    out.precision(15);
    auto metric = [&](const char* name, const char* type, const char* help, auto value) {
        renderMetric(out, name, type, help, static_cast<double>(value));
    };
    metric("ludo_rooms", "gauge", "Rooms held.", v.rooms);
    metric("ludo_sockets", "gauge", "WebSocket connections open.", v.sockets);
    metric("ludo_actions_total", "counter",
           "Rolls and moves accepted (rate() gives actions per second).", v.actions);
    metric("ludo_frames_in_total", "counter", "Frames received.", m.framesIn);
    metric("ludo_frames_out_total", "counter", "Frames sent.", m.framesOut);
    metric("ludo_rejected_frames_total", "counter", "Frames the decoder refused.", m.badFrames);
    metric("ludo_refused_messages_total", "counter", "Messages answered with an error.",
           v.refusedMessages);
    metric("ludo_failed_joins_total", "counter", "Joins of unknown or expired rooms.",
           v.failedJoins);
    metric("ludo_closed_flooding_total", "counter", "Connections closed over their message budget.",
           m.closedFlooding);
    metric("ludo_closed_slow_total", "counter", "Connections closed over their outbound cap.",
           m.closedSlow);
    metric("ludo_refused_sockets_total", "counter", "Connections refused over the per-address cap.",
           m.refusedSockets);
    metric("ludo_store_commits_total", "counter", "Commits to the room store.", m.commits);
    m.roundTrip.render(out, "ludo_round_trip_ms",
                       "From a frame read to its answers handed to the sockets.");
    m.commit.render(out, "ludo_store_commit_ms", "One commit of the room store.");
    return out.str();
}

}  // namespace server
