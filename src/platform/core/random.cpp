/*
 * Draws integers from half-open ranges, steered by a process-wide seed state and by queued values
 * that are answered before the generator is consulted. The die queue is shared by all DieRandom
 * objects, while each RandomSource has its own. A generator takes its seed when constructed, so
 * setRandomSeed reaches only those made afterwards.
 */
#include "platform/core/random.h"

#include <chrono>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/uniform_draw.h"

namespace platform {

namespace {

struct SeedState {
    bool fixed = false;
    uint64_t next = 0;
};

SeedState& seedState() {
    static SeedState s;
    return s;
}

std::deque<int>& dieQueue() {
    static std::deque<int> q;
    return q;
}

int checkedQueued(std::deque<int>& q, int min, int max, const char* what) {
    // Popped before the check, so a rejected value does not block the next draw. For [1, 7), 6
    // passes and 7 throws.
    const int v = q.front();
    q.pop_front();
    if (v < min || v >= max)
        throw InvalidArgument(std::string("queued ") + what + " value " + std::to_string(v) +
                              " is outside the draw's range [" + std::to_string(min) + ", " +
                              std::to_string(max) + ")");
    return v;
}

}  // namespace

void setRandomSeed(uint64_t seed) {
    seedState().fixed = true;
    seedState().next = seed;
}

uint64_t nextSeed() {
    SeedState& s = seedState();
    // The counter separates generators made on the same clock tick.
    if (!s.fixed)
        return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (s.next++ * 0x9E3779B97F4A7C15ull);
    // Each generator made in a seeded run gets its own reproducible stream.
    return s.next++ * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
}

int RandomSource::range(int min, int max) {
    // An empty range uses up no queued value.
    if (max <= min) return min;
    if (!queued_.empty()) return checkedQueued(queued_, min, max, "random");
    return drawInRange(gen_, min, max);
}

DieRandom::DieRandom() : gen_(nextSeed()) {}

int DieRandom::next(int min, int max) {
    if (max <= min) return min;
    if (!dieQueue().empty()) return checkedQueued(dieQueue(), min, max, "die");
    return drawInRange(gen_, min, max);
}

void DieRandom::queue(int v) {
    dieQueue().push_back(v);
}
void DieRandom::clearQueue() {
    dieQueue().clear();
}

}  // namespace platform
