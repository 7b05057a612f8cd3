// The texts of the first frame, kept between starts: the coverage of each rendered text
// with the request it answers, so that the next start shows its first frame without
// shaping and rasterising them again. The file is a cache: anything wrong with it (another
// font or library version, a cut or altered file) makes it count as absent.
//
// Layout, little-endian: "LUDOTXT1", u64 checksum (of all that follows), u32
// identity length, identity, u32 count, then per text: u32 key length, key, u16 width,
// u16 height, u16 pixel size, width * height coverage bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::sdl {

// Sizes a stored text may have; a file claiming more is refused.
inline constexpr int kStoredTextMaxSide = 4096;
inline constexpr int kStoredTextMaxPixelSize = 400;

struct StoredText {
    int width = 0, height = 0;
    int pixelSize = 0;
    std::vector<uint8_t> coverage;  // width * height, row by row
};

// The checksum of what follows it in the file.
uint64_t textStoreChecksum(std::string_view body);

// The whole file for these texts, made with fonts and libraries named by `identity`.
std::string encodeTextStore(std::string_view identity,
                            const std::unordered_map<std::string, StoredText>& texts);

// The texts of a file made under the same identity. False (with the reason) for a file
// that is malformed, altered or made under another identity; `texts` is then empty.
bool decodeTextStore(std::string_view bytes, std::string_view identity,
                     std::unordered_map<std::string, StoredText>& texts, std::string& error);

}  // namespace platform::sdl
