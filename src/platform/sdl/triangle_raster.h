// Coloured triangles drawn straight into 32-bit pixels in memory, for the software
// renderer: SDL's own software path makes, fills and blits a scratch surface for every
// see-through triangle, and a frame of anti-aliased shapes holds thousands of them.
//
// Pixel centres decide coverage (exactly on an edge, one of the two triangles sharing
// it takes the pixel), so the triangles of a mesh never blend twice along their seams.
// Colours are interpolated between the corners and blended by their alpha over what is
// there ("over", as SDL_BLENDMODE_BLEND). No SDL types here, so it is testable.
#pragma once

#include <cstdint>
#include <span>

#include "platform/sdl/mesh.h"

namespace platform::sdl {

// Where the 8-bit channels sit in a 32-bit pixel (bit shifts); a pixel without alpha
// keeps its other bits as they are.
struct PixelLayout {
    int red = 16, green = 8, blue = 0, alpha = 24;
    bool hasAlpha = false;
};

// Pixels rows of `pitch` bytes; drawing stays inside [clipX0, clipX1) x [clipY0, clipY1),
// which must lie within the width and height.
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    PixelLayout layout;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

// Draws triangles (index triples into `vertices`, in order) into `target`. Indices out
// of range throw IndexOutOfRange before anything is drawn.
void rasteriseTriangles(const PixelTarget& target, std::span<const MeshVertex> vertices,
                        std::span<const int> indices);

}  // namespace platform::sdl
