/*
 * Derives die values from a seed and checks a finished match against them. verifyRecord parses the
 * seed text, compares its commitment, then recomputes the rolls in order through rollValue and
 * stops at the first that differs. No state is kept between calls, so a roll depends on its seed
 * and number alone and can be recomputed in isolation.
 */
#include "dice_proof/dice.h"

#include "dice_proof/sha256.h"

namespace dice_proof {
namespace {

// 252 = 6 * 42, the largest multiple of 6 that a byte can fall below.
constexpr unsigned kAcceptBelow = 252;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::optional<Seed> seedFromHex(std::string_view hex) {
    Seed seed{};
    if (hex.size() != seed.size() * 2) return std::nullopt;
    for (std::size_t i = 0; i < seed.size(); ++i) {
        const int hi = hexDigit(hex[2 * i]);
        const int lo = hexDigit(hex[2 * i + 1]);
        // A bad digit is -1 and must be caught here, before the shift and cast below would turn it
        // into an ordinary byte.
        if (hi < 0 || lo < 0) return std::nullopt;
        seed[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return seed;
}

std::string commitmentOf(const Seed& seed) {
    return toHex(sha256(seed));
}

int rollValue(const Seed& seed, std::uint64_t n) {
    std::array<std::uint8_t, 12> message{};
    // Big-endian by shifts, whatever the machine's byte order: roll 1 gives seven zero bytes, then
    // 1.
    for (int i = 0; i < 8; ++i) message[i] = static_cast<std::uint8_t>(n >> (56 - 8 * i));
    // Each block rejects all 32 of its bytes with probability (4/256)^32; the loop ends.
    for (std::uint32_t k = 0;; ++k) {
        for (int i = 0; i < 4; ++i) message[8 + i] = static_cast<std::uint8_t>(k >> (24 - 8 * i));
        // A byte of 253 is skipped; a following 100 gives 100 % 6 + 1 = 5.
        for (std::uint8_t b : hmacSha256(seed, message))
            if (b < kAcceptBelow) return b % 6 + 1;
    }
}

std::string DiceCheck::sentence() const {
    if (verified)
        return "all " + std::to_string(rolls) + " rolls verified against the revealed seed";
    return "the dice do NOT verify: " + failure;
}

DiceCheck verifyRecord(const DiceRecord& record) {
    DiceCheck check;
    const auto seed = seedFromHex(record.seed);
    if (!seed) {
        check.failure = "the revealed seed is not 64 hexadecimal digits";
        return check;
    }
    // An exact text match against lower-case digits: the seed may be upper-case, the commitment
    // may not.
    if (commitmentOf(*seed) != record.commitment) {
        check.failure = "SHA-256 of the revealed seed is not the commitment published at the start";
        return check;
    }
    for (std::size_t i = 0; i < record.rolls.size(); ++i) {
        const int expected = rollValue(*seed, i + 1);
        if (record.rolls[i] != expected) {
            // The count of rolls that matched before this one: 2 when roll 3 fails.
            check.rolls = i;
            check.failure = "roll " + std::to_string(i + 1) + " was " +
                            std::to_string(record.rolls[i]) + ", the seed gives " +
                            std::to_string(expected);
            return check;
        }
    }
    check.rolls = record.rolls.size();
    check.verified = true;
    return check;
}

}  // namespace dice_proof
