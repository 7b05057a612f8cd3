// The one rule by which the game turns a generator's 64-bit numbers into a uniform whole
// number in a range (the die, the computer's choices). The standard library's
// distributions are not the same everywhere (libstdc++ and libc++ give different numbers
// for the same generator output), so a seed would roll other dice in the browser than on
// the desktop; this rule is ours and gives the same everywhere.
#pragma once

#include <cstdint>

namespace platform {

// A uniform number in [0, n) from `gen` (a 64-bit generator such as std::mt19937_64),
// for n >= 1: outputs below 2^64 mod n are skipped, so that every remainder is equally
// likely, and the first other output gives its remainder.
template <class Generator>
uint64_t drawBelow(Generator& gen, uint64_t n) {
    const uint64_t skipped = (0 - n) % n;  // 2^64 mod n
    for (;;) {
        const uint64_t x = gen();
        if (x >= skipped) return x % n;
    }
}

// A uniform whole number in [min, max), for min < max.
template <class Generator>
int drawInRange(Generator& gen, int min, int max) {
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(drawBelow(gen, span)));
}

}  // namespace platform
