/*
 * Computes SHA-256 over data given in pieces and builds HMAC-SHA256 on top of it. update gathers
 * bytes in a 64-byte buffer and passes each full block to compress, which folds it into the
 * eight-word state; finish sends the padding through the same update and then writes the state
 * out. Nothing resets a finished object, so the one-shot functions and both HMAC passes each start
 * a new one.
 */
#include "dice_proof/sha256.h"

#include <algorithm>

namespace dice_proof {
namespace {

constexpr std::array<std::uint32_t, 64> kRound{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitial{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must stay within 1 to 31: a shift by 32 bits, as n = 0 would cause, is undefined.
constexpr std::uint32_t rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

}  // namespace

Sha256::Sha256() : state_(kInitial) {}

void Sha256::compress(const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w{};
    // Words are read big-endian: bytes 61 62 63 80 (hex) become 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
               std::uint32_t{block[4 * i + 2]} << 8 | std::uint32_t{block[4 * i + 3]};
    // Each word needs earlier ones, so the order must ascend: w[16] is made from w[0], w[1], w[9]
    // and w[14].
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // These are copies; state_ must keep its old value for the addition after the rounds.
    auto [a, b, c, d, e, f, g, h] = state_;
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
        const std::uint32_t choose = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choose + kRound[i] + w[i];
        const std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // Each variable takes its neighbour's old value, so the assignments run from h up to a; e
        // must read d before d is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> add{a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) state_[i] += add[i];
}

void Sha256::update(std::span<const std::uint8_t> bytes) {
    length_ += bytes.size();
    std::size_t i = 0;
    while (i < bytes.size()) {
        // With 60 bytes buffered and 10 given, the first pass takes 4 and compresses, the second
        // buffers the other 6.
        const std::size_t take = std::min(buffer_.size() - buffered_, bytes.size() - i);
        std::copy_n(bytes.data() + i, take, buffer_.data() + buffered_);
        buffered_ += take;
        i += take;
        // Emptying a full buffer at once keeps buffered_ within 0 to 63 between calls, so the loop
        // always has room to advance.
        if (buffered_ == buffer_.size()) {
            compress(buffer_.data());
            buffered_ = 0;
        }
    }
}

void Sha256::update(std::string_view text) {
    update({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

Digest Sha256::finish() {
    // Taken before the padding, because update adds the padding's bytes to length_ as well.
    const std::uint64_t bits = length_ * 8;
    // Room for the longest padding, 64 bytes when 56 are buffered (120 - 56); with 55 buffered,
    // the 0x80 byte alone is enough.
    std::array<std::uint8_t, 72> pad{};
    pad[0] = 0x80;
    // Pad to 56 bytes past a block's start, then the length in 8 bytes, big-endian.
    const std::size_t zeros = (buffered_ < 56 ? 56 : 120) - buffered_;
    std::array<std::uint8_t, 8> len{};
    for (int i = 0; i < 8; ++i) len[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    update({pad.data(), zeros});
    // These 8 bytes exactly fill the block, so the last compress has run before state_ is read.
    update(len);
    Digest out{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
    return out;
}

Digest sha256(std::span<const std::uint8_t> bytes) {
    Sha256 h;
    h.update(bytes);
    return h.finish();
}

Digest sha256(std::string_view text) {
    Sha256 h;
    h.update(text);
    return h.finish();
}

Digest hmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
    std::array<std::uint8_t, 64> block{};
    // Only a key longer than 64 bytes is hashed first; a shorter one, such as a 32-byte seed,
    // keeps zeros after it.
    if (key.size() > block.size()) {
        const Digest k = sha256(key);
        std::copy(k.begin(), k.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::array<std::uint8_t, 64> inner{}, outer{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        inner[i] = static_cast<std::uint8_t>(block[i] ^ 0x36);
        outer[i] = static_cast<std::uint8_t>(block[i] ^ 0x5c);
    }
    Sha256 first;
    first.update(inner);
    first.update(message);
    const Digest innerDigest = first.finish();
    // The outer pass covers the inner digest, not the message, and its key block must go in first.
    Sha256 second;
    second.update(outer);
    second.update(innerDigest);
    return second.finish();
}

}  // namespace dice_proof
