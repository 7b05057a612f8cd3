// Random numbers, one source per engine. The engine's generator draws uniform integers
// from [min, max); DieRandom is a separate generator, as a die object owns one, made
// from its engine's source. Both honour the engine's seed (`--seed`: seed()) and queued
// values (the runner's `random` and `die` commands), which are range-checked against the
// draw they answer. Engines share nothing here: two engines seeded alike draw alike.
// Used on the engine's thread.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace platform {

class RandomSource {
  public:
    // Seeded from the clock until seed() is called.
    RandomSource();

    // Makes the run reproducible: this generator and every one made from this source
    // afterwards (nextSeed) get their own stream of `seed`. Call it before anything draws.
    void seed(uint64_t seed);
    // The seed of the next generator made from this source (a DieRandom): reproducible
    // after seed(), else from the clock.
    uint64_t nextSeed();

    // Uniform integer in [min, max); min when max <= min. Throws InvalidArgument when a
    // queued value lies outside the range.
    int range(int min, int max);
    void queue(int v) { queued_.push_back(v); }
    void reseed(uint64_t s) { gen_.seed(s); }

    // Values the next dice made from this source answer, oldest first (runner `die`).
    void queueDie(int v) { dieQueue_.push_back(v); }
    // The oldest queued die value, which must lie in [min, max) (else InvalidArgument);
    // false when none is queued.
    bool takeQueuedDie(int min, int max, int& value);

  private:
    bool seeded_ = false;
    uint64_t next_ = 0;
    std::mt19937_64 gen_;
    std::deque<int> queued_;
    std::deque<int> dieQueue_;
};

class DieRandom {
  public:
    // Seeded from `source` (its nextSeed), whose die queue it answers first; `source`
    // must outlive the die (the engine's does, for a component of it).
    explicit DieRandom(RandomSource& source);
    // Uniform integer in [min, max), as the die's generator draws it.
    int next(int min, int max);

  private:
    RandomSource* source_;
    std::mt19937_64 gen_;
};

}  // namespace platform
