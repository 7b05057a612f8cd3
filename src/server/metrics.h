// The server's figures for GET /metrics, in Prometheus's text format. ServerMetrics is
// counted on the event loop only; an MsHistogram may be observed from any thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>

namespace server {

// A histogram of durations in milliseconds over fixed buckets. observe() from any thread
// (relaxed atomics: a scrape may see one observation's count before its sum).
class MsHistogram {
  public:
    static constexpr std::array<double, 12> kBucketsMs{1,   2,   5,   10,   20,   50,
                                                       100, 200, 500, 1000, 2000, 5000};
    void observe(double ms);
    std::uint64_t count() const { return count_.load(std::memory_order_relaxed); }
    // Writes the histogram's HELP, TYPE, buckets, sum and count lines.
    void render(std::ostream& out, const char* name, const char* help) const;

  private:
    std::array<std::atomic<std::uint64_t>, kBucketsMs.size() + 1> counts_{};
    std::atomic<std::uint64_t> sumMicros_{0};
    std::atomic<std::uint64_t> count_{0};
};

// Writes one gauge or counter: its HELP, TYPE and value lines.
void renderMetric(std::ostream& out, const char* name, const char* type, const char* help,
                  double value);

struct ServerMetrics {
    // Round trips, from a frame read to what it caused being handed to the sockets.
    MsHistogram roundTrip;
    MsHistogram commit;  // one commit of the room store

    std::uint64_t framesIn = 0;
    std::uint64_t framesOut = 0;
    std::uint64_t badFrames = 0;       // refused by the decoder
    std::uint64_t closedFlooding = 0;  // over the message budget
    std::uint64_t closedSlow = 0;      // over the outbound cap
    std::uint64_t refusedSockets = 0;  // over the per-address cap
    std::uint64_t commits = 0;

    void observeRoundTrip(double ms) { roundTrip.observe(ms); }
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
