#include "platform/audio/audio_length.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

uint64_t readLittle(std::span<const uint8_t> b, size_t at, size_t count) {
    uint64_t v = 0;
    for (size_t i = 0; i < count; ++i) v |= static_cast<uint64_t>(b[at + i]) << (8 * i);
    return v;
}

bool startsWith(std::span<const uint8_t> b, size_t at, const char* text) {
    const size_t n = std::strlen(text);
    return at <= b.size() && b.size() - at >= n && std::memcmp(b.data() + at, text, n) == 0;
}

std::optional<double> wavLength(std::span<const uint8_t> b) {
    uint64_t byteRate = 0;
    size_t at = 12;  // after "RIFF", the size and "WAVE"
    while (at + 8 <= b.size()) {
        const uint64_t size = readLittle(b, at + 4, 4);
        const size_t body = at + 8;
        if (startsWith(b, at, "fmt ")) {
            if (size < 16 || body + 16 > b.size()) return std::nullopt;
            byteRate = readLittle(b, body + 8, 4);
        } else if (startsWith(b, at, "data")) {
            if (byteRate == 0) return std::nullopt;
            // A streamed file may leave the size at its maximum: count what is there.
            const uint64_t present = std::min<uint64_t>(size, b.size() - body);
            return static_cast<double>(present) / static_cast<double>(byteRate);
        }
        at = body + static_cast<size_t>(std::min<uint64_t>(size + (size & 1), b.size()));
    }
    return std::nullopt;
}

// An Ogg page header at `at`: its length up to the data, or 0 when there is none.
size_t oggHeaderLength(std::span<const uint8_t> b, size_t at) {
    if (!startsWith(b, at, "OggS") || b.size() - at < 27 || b[at + 4] != 0) return 0;
    const size_t segments = b[at + 26];
    if (b.size() - at < 27 + segments) return 0;
    return 27 + segments;
}

std::optional<double> oggVorbisLength(std::span<const uint8_t> b) {
    const size_t header = oggHeaderLength(b, 0);
    if (header == 0) return std::nullopt;
    // The identification packet: type 1, "vorbis", version, channels, sample rate.
    if (b.size() < header + 16 || b[header] != 1 || !startsWith(b, header + 1, "vorbis"))
        return std::nullopt;
    const uint64_t rate = readLittle(b, header + 12, 4);
    const uint64_t serial = readLittle(b, 14, 4);
    if (rate == 0) return std::nullopt;
    // The last page of this stream that carries a granule position holds the sample count.
    for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        if (oggHeaderLength(b, at) != 0 && readLittle(b, at + 14, 4) == serial) {
            const uint64_t granule = readLittle(b, at + 6, 8);
            if (granule != UINT64_MAX)
                return static_cast<double>(granule) / static_cast<double>(rate);
        }
        if (at == 0) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> audioLengthSeconds(std::span<const uint8_t> bytes) {
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) return wavLength(bytes);
    if (startsWith(bytes, 0, "OggS")) return oggVorbisLength(bytes);
    return std::nullopt;
}

}  // namespace platform
