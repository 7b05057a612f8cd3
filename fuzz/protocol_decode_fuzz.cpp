// Decoding any bytes as a frame of either direction of the room protocol: the decoder
// either refuses with a reason or gives a message that encodes to a frame decoding back
// to the same message. Anything else (a crash, a sanitizer report, an exception, a
// refusal without a reason) is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "protocol/decode.h"
#include "protocol/encode.h"

namespace {

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "protocol_decode_fuzz: %s\n", what);
        std::abort();
    }
}

template <class Decode>
void check(std::string_view frame, Decode decode) {
    const auto first = decode(frame);
    if (!first.message) {
        require(!first.error.empty(), "refused without a reason");
        return;
    }
    const auto again = decode(protocol::encode(*first.message));
    require(again.message.has_value(), "an encoded message was refused");
    require(*again.message == *first.message, "a message changed through encode and decode");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view frame(reinterpret_cast<const char*>(data), size);
    check(frame, protocol::decodeClient);
    check(frame, protocol::decodeServer);
    return 0;
}
