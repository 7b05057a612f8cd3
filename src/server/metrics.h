// The server's figures for GET /metrics, in Prometheus's text format. Counted on the
// event loop only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace server {

struct ServerMetrics {
    // Round trips, from a frame read to what it caused being handed to the sockets.
    static constexpr std::array<double, 12> kBucketsMs{1,   2,   5,   10,   20,   50,
                                                       100, 200, 500, 1000, 2000, 5000};
    std::array<std::uint64_t, kBucketsMs.size() + 1> roundTrip{};
    double roundTripSumMs = 0;
    std::uint64_t roundTripCount = 0;

    std::uint64_t framesIn = 0;
    std::uint64_t framesOut = 0;
    std::uint64_t badFrames = 0;       // refused by the decoder
    std::uint64_t closedFlooding = 0;  // over the message budget
    std::uint64_t closedSlow = 0;      // over the outbound cap
    std::uint64_t refusedSockets = 0;  // over the per-address cap
    std::uint64_t commits = 0;

    void observeRoundTrip(double ms);
};

struct MetricsView {
    std::size_t rooms = 0;
    std::size_t sockets = 0;
    std::uint64_t actions = 0;
    std::uint64_t refusedMessages = 0;
    std::uint64_t failedJoins = 0;
};

std::string renderMetrics(const ServerMetrics& m, const MetricsView& view);

}  // namespace server
