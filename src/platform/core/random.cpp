/*
 * Draws integers for the engine and for dice, whose separate generators take their seeds from one
 * shared counter. Queued values are answered before a generator is touched, so a draw served from
 * a queue does not advance the random stream.
 */
#include "platform/core/random.h"

#include <chrono>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/uniform_draw.h"

namespace platform {

namespace {

constexpr uint64_t kSeedStep = 0x9E3779B97F4A7C15ull;

// The value leaves the queue before the check, so a bad one throws once and does not block later
// draws. The upper bound is exclusive: 6 queued for [0, 6) throws.
int checkedQueued(std::deque<int>& q, int min, int max, const char* what) {
    const int v = q.front();
    q.pop_front();
    if (v < min || v >= max)
        throw InvalidArgument(std::string("queued ") + what + " value " + std::to_string(v) +
                              " is outside the draw's range [" + std::to_string(min) + ", " +
                              std::to_string(max) + ")");
    return v;
}

}  // namespace

RandomSource::RandomSource() : gen_(nextSeed()) {}

void RandomSource::seed(uint64_t seed) {
    seeded_ = true;
    next_ = seed;
    gen_.seed(nextSeed());
}

// Every call advances next_, so creation order decides which stream a generator gets: after
// seed(5) the engine's own generator is seeded from 5 and the first die made afterwards from 6.
uint64_t RandomSource::nextSeed() {
    if (!seeded_)
        return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (next_++ * kSeedStep);
    // Each generator made in a seeded run gets its own reproducible stream.
    return next_++ * kSeedStep + 0x2545F4914F6CDD1Dull;
}

int RandomSource::range(int min, int max) {
    if (max <= min) return min;
    if (!queued_.empty()) return checkedQueued(queued_, min, max, "random");
    return drawInRange(gen_, min, max);
}

bool RandomSource::takeQueuedDie(int min, int max, int& value) {
    if (dieQueue_.empty()) return false;
    value = checkedQueued(dieQueue_, min, max, "die");
    return true;
}

DieRandom::DieRandom(RandomSource& source) : source_(&source), gen_(source.nextSeed()) {}

int DieRandom::next(int min, int max) {
    if (max <= min) return min;
    if (int queued = 0; source_->takeQueuedDie(min, max, queued)) return queued;
    return drawInRange(gen_, min, max);
}

}  // namespace platform
