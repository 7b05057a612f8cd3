// What the GIF decoder says about blocks: the kind of an extension from its label, the
// name of each block kind, and the parser's error codes in words.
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

}  // namespace platform
