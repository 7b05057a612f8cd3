// What the GIF decoder says about blocks: the kind of an extension from its label, the
// name of each block kind, the parser's error codes in words, and a count of a file's
// images that decodes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gif/gif_decoder.h"

namespace platform {

// The kind of an extension with `label`, whose first sub-block (length byte first, empty
// when it has none) tells a looping application extension from others. Labels GIF does
// not define count as OtherApplicationExtension.
GifBlockKind gifExtensionKind(int label, const std::vector<uint8_t>& firstBlock);
// "header", "palette", "graphics control block", ... for messages.
const char* gifBlockName(GifBlockKind kind);
// A parser error code in words; any other code, 0 too, means malformed data.
const char* gifErrorReason(int code);
// How many image blocks the whole file `bytes` holds, by walking its block structure
// without decoding anything; it stops at the trailer, at the end of the bytes or at the
// first byte that begins no block (the decoder reports the damage when it gets there).
int countGifImages(const std::vector<uint8_t>& bytes);

}  // namespace platform
