// Builds small GIF files in memory for the decoder tests, through giflib's encoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/texture.h"

namespace gif_test {

struct Frame {
    int left = 0, top = 0, width = 1, height = 1;
    std::vector<uint8_t> indices;  // width * height colour indices, top row first
    bool withControl = true;       // write a graphics control block before the image
    int delay = 0;                 // hundredths of a second
    int transparent = -1;          // -1: none
    int disposal = 0;
    std::vector<platform::Rgba> localPalette;  // empty: use the global one
    bool interlaced = false;
};

struct File {
    int width = 1, height = 1;
    std::vector<platform::Rgba> globalPalette;  // padded to a power of two when written
    bool looping = false;
    std::string comment;           // written before the first frame when not empty
    std::string otherApplication;  // an 11-byte identifier, written when not empty
    bool plainText = false;        // a plain text block before the first frame
    std::vector<Frame> frames;
};

// The file's bytes; throws std::runtime_error when the encoder refuses the input.
std::vector<uint8_t> write(const File& file);

// The same bytes with the global colour table taken out (flag cleared, table removed).
std::vector<uint8_t> withoutGlobalPalette(std::vector<uint8_t> bytes);

// A frame of one colour index over its whole area.
Frame solid(int left, int top, int width, int height, uint8_t index);

}  // namespace gif_test
