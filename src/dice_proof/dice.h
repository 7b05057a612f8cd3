// Dice anyone can verify (docs/protocol.md, "Dice anyone can verify"): a match's rolls
// all follow from a 256-bit secret seed, published first as its SHA-256 commitment and
// revealed at the match's end. Roll n is the first byte below 252 of
// HMAC-SHA256(seed, be64(n) || be32(k)), k = 0, 1, ..., taken mod 6, plus 1: each face
// has 42 of the 252 accepted byte values, so no face is favoured.
//
// Pure functions of their arguments; drawing the seed is the server's (the operating
// system's random source), not this library's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dice_proof {

using Seed = std::array<std::uint8_t, 32>;

// Lower-case hexadecimal of any bytes.
std::string toHex(std::span<const std::uint8_t> bytes);
// The seed that 64 hexadecimal digits (either case) spell; nullopt for anything else.
std::optional<Seed> seedFromHex(std::string_view hex);

// hex(SHA-256(seed)): what the room publishes at the match's start.
std::string commitmentOf(const Seed& seed);

// The value (1..6) of roll number n (1, 2, ... over the match).
int rollValue(const Seed& seed, std::uint64_t n);

// A finished match's dice: the commitment published at its start, the seed revealed at
// its end, and every roll in order (rolls[i] is roll number i + 1).
struct DiceRecord {
    std::string commitment;
    std::string seed;
    std::vector<int> rolls;
};

struct DiceCheck {
    bool verified = false;
    std::size_t rolls = 0;  // rolls checked
    std::string failure;    // what did not hold, when not verified
    // "all N rolls verified against the revealed seed", or the failure.
    std::string sentence() const;
};

// Whether the seed is the commitment's and every roll is the seed's.
DiceCheck verifyRecord(const DiceRecord& record);

}  // namespace dice_proof
