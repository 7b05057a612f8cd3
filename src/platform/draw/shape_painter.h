// Turns the drawn shape of an Image into a triangle mesh in pixels. How each shape looks
// (all fill the object's rectangle; `rotation` turns them clockwise on screen, in
// degrees, about the rectangle's centre; `outline` with `outlineWidth` > 0 adds a band
// of that width inside the shape's edge):
//   "rect"       the rectangle in `color`.
//   "roundrect"  the rectangle with corners of `cornerRadius` (at most half the shorter
//                side).
//   "circle"     the ellipse that fills the rectangle.
//   "ring"       only the rim of that ellipse, `outlineWidth` thick (12 % of the
//                shorter side when 0), in `color`.
//   "star"       a five-pointed star, point up, in the circle of the shorter side.
//   "triangle"   apex at the top middle, base along the bottom edge.
//   "polygon"    `points` (x, y relative to the centre, design units; z unused), any
//                simple polygon, concave too, either winding.
//   "pawn"       a game piece: shadow, base, flared body, collar and a round head with
//                a highlight, in `color` with a rim in `outline` (a darker `color` when
//                `outline` is transparent).
//   "none"       nothing (the object only takes clicks). An unknown name draws "rect".
// `pulse` makes any shape breathe (grow by up to 8 % and fade to 65 % and back, every
// 1.2 s of game time); a pulsing ring also sends out a fading ripple. A pulse moves in
// 36 steps a period, 30 a second (the game's frame rate), so a pulsing shape has 36
// looks, the same every period, which a painter may keep.
// Edges are anti-aliased by a one-pixel feather, except unrotated rectangles.
#pragma once

#include <optional>

#include "platform/draw/mesh.h"
#include "platform/draw/round_box.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_widgets.h"

namespace platform {

inline constexpr double kPulsePeriod = 1.2;
inline constexpr int kPulseSteps = 36;
inline constexpr float kPulseGrowth = 0.08f;  // how much larger a pulse makes a shape, at most

// The step of the pulse at `time` (game seconds): 0 .. kPulseSteps - 1, 0 at time 0.
int pulseStep(double time);

// Adds the shape of `image` in `pixelRect` (pixels) to `mesh`. `scale` is pixels per
// design unit (for outline widths, corner radii and polygon points); `time` is the
// game time in seconds (for pulsing).
void paintShape(Mesh& mesh, const Image& image, const Rect& pixelRect, float scale, double time);

// How much a pulsing image is grown and faded at `time` (1 and 1 when it does not pulse).
struct Pulse {
    float grow = 1, alpha = 1;
};
Pulse pulseOf(const Image& image, double time);
// `pixelRect` grown by `grow` about its centre (a pulse).
Rect grownAbout(const Rect& pixelRect, float grow);
// Whether the image is turned by a whole number of half turns, so an upright box stays one.
bool upright(const Image& image);

// A rounded box in pixels with a border inside its edge, as the mesh of a "roundrect".
void paintBox(Mesh& mesh, const RoundBox& box);
// The box that an upright (or upside-down) "roundrect" image draws, pulse included;
// nullopt for other shapes and turns.
std::optional<RoundBox> roundBoxOf(const Image& image, const Rect& pixelRect, float scale,
                                   double time);

// Colour helpers shared with the text widgets: `k` < 1 darkens, > 1 lightens; `alpha`
// multiplies the opacity.
Rgba shade(Rgba c, float k);
Rgba faded(Rgba c, float alpha);

}  // namespace platform
