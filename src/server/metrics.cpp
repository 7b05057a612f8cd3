#include "server/metrics.h"

#include <sstream>

namespace server {

void ServerMetrics::observeRoundTrip(double ms) {
    std::size_t i = 0;
    while (i < kBucketsMs.size() && ms > kBucketsMs[i]) ++i;
    ++roundTrip[i];
    roundTripSumMs += ms;
    ++roundTripCount;
}

std::string renderMetrics(const ServerMetrics& m, const MetricsView& v) {
    std::ostringstream out;
    auto metric = [&](const char* name, const char* type, const char* help, auto value) {
        out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n'
            << name << ' ' << value << '\n';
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
    out << "# HELP ludo_round_trip_ms From a frame read to its answers handed to the sockets.\n"
        << "# TYPE ludo_round_trip_ms histogram\n";
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < ServerMetrics::kBucketsMs.size(); ++i) {
        cumulative += m.roundTrip[i];
        out << "ludo_round_trip_ms_bucket{le=\"" << ServerMetrics::kBucketsMs[i] << "\"} "
            << cumulative << '\n';
    }
    cumulative += m.roundTrip.back();
    out << "ludo_round_trip_ms_bucket{le=\"+Inf\"} " << cumulative << '\n'
        << "ludo_round_trip_ms_sum " << m.roundTripSumMs << '\n'
        << "ludo_round_trip_ms_count " << m.roundTripCount << '\n';
    return out.str();
}

}  // namespace server
