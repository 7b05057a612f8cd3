// Random bytes for what must not be guessed: room codes, seat tokens and the dice's
// seeds. OsRandom reads the operating system's random source (getrandom); tests give a
// source of their own. fill throws std::runtime_error when the system source fails.
#pragma once

#include <cstdint>
#include <span>

namespace server {

class RandomBytes {
  public:
    virtual ~RandomBytes() = default;
    virtual void fill(std::span<std::uint8_t> out) = 0;
};

class OsRandom final : public RandomBytes {
  public:
    void fill(std::span<std::uint8_t> out) override;
};

}  // namespace server
