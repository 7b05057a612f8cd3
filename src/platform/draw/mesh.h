// Coloured triangle meshes in pixel space, built from closed outlines: solid fills with a
// feathered (anti-aliased) edge, and bands along an outline (strokes). The canvas hands
// a finished mesh to the renderer in one call. No SDL types here, so it is testable.
#pragma once

#include <memory_resource>
#include <vector>

#include "platform/core/texture.h"
#include "platform/core/vec.h"

namespace platform {

struct MeshVertex {
    Vec2 at;
    Rgba colour;
};

// A closed outline: points in order (either winding), the last joined to the first.
// Outlines and the other lists that building a mesh works in take their memory from the
// default memory resource, so that a canvas can hand them a pool of its own for the
// length of a frame (see ScratchMemory) and draw without allocating.
using Outline = std::pmr::vector<Vec2>;

class Mesh {
  public:
    // Fills the outline. `convex` allows strips (circles, rounded rectangles, triangles);
    // otherwise the outline is split into triangles by ear
    // clipping (any simple polygon, concave too). `feather` pixels of edge fade from the
    // colour to transparent, centred on the outline.
    void fill(const Outline& outline, Rgba colour, bool convex, float feather = 1.0f);
    // Fills an outline that every point of can be seen from `centre` (stars, circles)
    // with a fan from it; the colour blends from `centreColour` to `edgeColour`.
    void fillFan(Vec2 centre, Rgba centreColour, const Outline& outline, Rgba edgeColour,
                 float feather = 1.0f);
    // Only the feathered edge of a fill: `feather` pixels centred on the outline, fading
    // from the colour inside to transparent outside (for fills built of pieces).
    void fringe(const Outline& outline, Rgba colour, float feather = 1.0f);
    // A band of `width` pixels lying inside the outline along its edge.
    void stroke(const Outline& outline, float width, Rgba colour, float feather = 1.0f);
    // An upright rectangle with hard edges, as two triangles: it covers the pixels whose
    // centres lie inside it.
    void rect(float x, float y, float w, float h, Rgba colour);

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }
    void clear() {
        vertices_.clear();
        indices_.clear();
    }

  private:
    int add(Vec2 at, Rgba colour);
    void triangle(int a, int b, int c);
    // Adds the ring of `outline` moved by `offset` pixels along the outward miters.
    int ring(const Outline& outline, const std::pmr::vector<Vec2>& miters, float offset,
             Rgba colour);
    void band(int ringA, int ringB, int count);

    std::vector<MeshVertex> vertices_;
    std::vector<int> indices_;
};

// The outward miter of every corner (unit normal average scaled to keep the offset edge
// parallel, clamped at sharp corners), for either winding.
std::pmr::vector<Vec2> outwardMiters(const Outline& outline);
// Twice the signed area (positive when clockwise on a y-down screen).
float signedArea2(const Outline& outline);
// Triangles (index triples into `outline`) covering a convex outline in strips from its
// top corner down, so each triangle spans the shape at about one height: a software
// rasteriser then tests little more than the shape's own area.
std::pmr::vector<int> stripTriangles(const Outline& outline);
// Triangles (index triples into `outline`) covering a simple polygon; empty when the
// outline is degenerate.
std::pmr::vector<int> earClip(const Outline& outline);

}  // namespace platform
