// What a send intent carries, read for a platform's share handler: the picture (a local
// file named by the stream extra, checked to be a whole PNG when it says it is one) and
// the text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/standins/share/share_intent.h"

namespace platform {

struct SharedItem {
    bool hasPicture = false;
    std::vector<uint8_t> picture;
    std::string extension;  // of the picture's file, ".png" when it has none
    std::string text;
};

// The item of `send`, or false with the reason in `error`: a stream that is not a local
// file, cannot be read, or is an "image/png" that is not a whole PNG; or nothing to send.
bool readSharedItem(const Intent& send, SharedItem& item, std::string& error);

// Whether `bytes` are a whole PNG file: the signature first and the end chunk last.
bool isWholePng(const std::vector<uint8_t>& bytes);

}  // namespace platform
