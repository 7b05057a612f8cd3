// Reading and writing picture files as plain pixel arrays (rows top to bottom), so that
// tests and capture code need no SDL types.
#pragma once

#include <string>
#include <vector>

#include "platform/core/texture.h"

namespace platform::sdl {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;  // rows top to bottom

    // The pixel at (x, y); throws IndexOutOfRange outside the image.
    Rgba at(int x, int y) const;
};

// Reads a PNG (or any picture SDL2_image reads). False, with the reason in `error`.
bool readPicture(const std::string& path, PixelImage& out, std::string& error);
// Writes `image` as a PNG under a temporary name beside `path`, then renames it into
// place, so a reader never sees half a file. False, with the reason in `error`.
bool writePngAtomically(const std::string& path, const PixelImage& image, std::string& error);

}  // namespace platform::sdl
