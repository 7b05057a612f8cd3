// Fuzz target: the file of kept texts over arbitrary bytes, read as they are and again
// with a checksum that matches (so that the reader gets past it). A bad file must be
// refused, never crash or read outside the input; what is accepted must be whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/backends/sdl/internal/text_store.h"

namespace {

void readAndCheck(std::string_view bytes) {
    std::unordered_map<std::string, platform::sdl::StoredText> texts;
    std::string error;
    if (!platform::sdl::decodeTextStore(bytes, "fuzz", texts, error)) {
        if (!texts.empty() || error.empty()) std::abort();
        return;
    }
    for (const auto& [key, text] : texts)
        if (text.coverage.size() != static_cast<size_t>(text.width) * text.height) std::abort();
    std::unordered_map<std::string, platform::sdl::StoredText> again;
    if (!platform::sdl::decodeTextStore(platform::sdl::encodeTextStore("fuzz", texts), "fuzz",
                                        again, error) ||
        again.size() != texts.size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    readAndCheck(input);
    // The same bytes as the body of a file whose checksum is right.
    std::string sealed = "LUDOTXT1";
    const uint64_t sum = platform::sdl::textStoreChecksum(input);
    for (int i = 0; i < 8; ++i) sealed += static_cast<char>((sum >> (8 * i)) & 0xff);
    readAndCheck(sealed + std::string(input));
    return 0;
}
