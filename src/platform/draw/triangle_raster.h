// Coloured triangles drawn straight into 32-bit pixels in memory, for the software
// renderer: SDL's own software path makes, fills and blits a scratch surface for every
// see-through triangle, and a frame of anti-aliased shapes holds thousands of them.
//
// Pixel centres decide coverage (exactly on an edge, one of the two triangles sharing
// it takes the pixel), so the triangles of a mesh never blend twice along their seams.
// Colours are interpolated between the corners and blended by their alpha over what is
// there ("over", as SDL_BLENDMODE_BLEND). No SDL types here, so it is testable.
#pragma once

#include <span>

#include "platform/draw/mesh.h"
#include "platform/draw/pixel_target.h"

namespace platform {

// Draws triangles (index triples into `vertices`, in order) into `target`. Indices out
// of range throw IndexOutOfRange before anything is drawn.
void rasteriseTriangles(const PixelTarget& target, std::span<const MeshVertex> vertices,
                        std::span<const int> indices);

}  // namespace platform
