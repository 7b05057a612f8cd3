// The outcome of work that can fail in an expected way (reading a file, parsing a
// scene, decoding a GIF, delivering a share): `error` says what failed and where, and is
// empty on success. Results that carry a value derive from it and add their value. A
// plain value: copy it freely, on any thread.
#pragma once

#include <string>

namespace platform {

struct Status {
    std::string error;  // what failed and where; empty on success
    bool ok() const { return error.empty(); }
    static Status failure(std::string why) { return Status{std::move(why)}; }
};

}  // namespace platform
