// Random numbers. The shared engine generator draws uniform integers from [min, max);
// DieRandom is a separate generator type, default-seeded, as a die object owns one.
// Both honour the process seed (`--seed`) and queued values (the runner's `random` and
// `die` commands), which are range-checked against the draw they answer.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace platform {

// Process-wide seeding: by default from the clock; setSeed makes a run reproducible.
void setRandomSeed(uint64_t seed);
uint64_t nextSeed();

class RandomSource {
  public:
    RandomSource() : gen_(nextSeed()) {}
    // Uniform integer in [min, max); min when max <= min. Throws InvalidArgument when a
    // queued value lies outside the range.
    int range(int min, int max);
    void queue(int v) { queued_.push_back(v); }
    void reseed(uint64_t s) { gen_.seed(s); }

  private:
    std::mt19937_64 gen_;
    std::deque<int> queued_;
};

class DieRandom {
  public:
    DieRandom();
    // Uniform integer in [min, max), as the die's generator draws it.
    int next(int min, int max);
    // Values the next dice of any DieRandom will answer, oldest first (runner `die`).
    static void queue(int v);
    static void clearQueue();

  private:
    std::mt19937_64 gen_;
};

}  // namespace platform
