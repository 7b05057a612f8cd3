// SHA-256 (FIPS 180-4) and HMAC-SHA256 (RFC 2104), in standard C++ so that every build of
// the game, the web's included, can check the room server's dice. Not constant-time:
// the dice's secrets are revealed at each match's end anyway, and nothing here checks a
// password.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace dice_proof {

using Digest = std::array<std::uint8_t, 32>;

// An incremental hash: update any number of times, then finish once.
class Sha256 {
  public:
    Sha256();
    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view text);
    // The digest of everything given; the object is spent afterwards.
    Digest finish();

  private:
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;  // bytes given so far
};

Digest sha256(std::span<const std::uint8_t> bytes);
Digest sha256(std::string_view text);

Digest hmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

}  // namespace dice_proof
