// Turns painted frames into an animated GIF: one palette shared by every frame (index 0
// is transparent), each frame stored as the rectangle that changed since the one before,
// and the looping extension so that browsers repeat it too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture.h"

namespace emotes {

struct Frame {
    Picture picture;
    int delay;  // hundredths of a second
};

// The encoded file. Throws std::runtime_error when the encoder fails.
std::vector<uint8_t> encodeGif(const std::vector<Frame>& frames, const std::string& comment);

}  // namespace emotes
