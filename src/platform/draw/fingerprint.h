// A 64-bit fingerprint (FNV-1a) of the bytes of the values added to it, for telling
// whether two frames' drawings look alike. Not for anything where collisions are chosen
// by someone else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/texture.h"
#include "platform/ui/canvas.h"

namespace platform {

class Fingerprint {
  public:
    Fingerprint& add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
        return *this;
    }
    Fingerprint& add(float v) { return add(&v, sizeof v); }
    Fingerprint& add(double v) { return add(&v, sizeof v); }
    Fingerprint& add(int v) { return add(&v, sizeof v); }
    Fingerprint& add(uint64_t v) { return add(&v, sizeof v); }
    Fingerprint& add(bool v) { return add(&v, sizeof v); }
    Fingerprint& add(const void* p) { return add(&p, sizeof p); }
    Fingerprint& add(Rgba c) { return add(&c, sizeof c); }
    Fingerprint& add(const std::string& s) {
        return add(static_cast<uint64_t>(s.size())).add(s.data(), s.size());
    }
    Fingerprint& add(const Rect& r) { return add(r.x).add(r.y).add(r.w).add(r.h); }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace platform
