/*
 * Paints the parts of a face, and the hand, hearts, steam and z's around it, by handing distance
 * functions to the picture's fill methods. A distance is below zero inside a shape, so subtracting
 * from it grows the shape, adding shrinks it, and intersecting it with a second expression keeps
 * only points where both are negative. Face parts are given in units of the face and converted
 * with face.at and face.px, while the loose items take pixels. Later fills cover earlier ones, so
 * the order within each method matters, and drawFace must come before the features on it.
 */
#include "face_parts.h"

#include <algorithm>

namespace emotes {

namespace {

constexpr float kPi = 3.14159265f;
const Colour kWhite = hex(0xFFFFFF);
const Colour kMouth = hex(0x7A1E22);
const Colour kTongue = hex(0xFF6F86);
const Colour kTongueLine = hex(0xD8475F);

// Eases from 0 at e0 to 1 at e1 with a level start and end, and holds those values outside. A
// quarter of the way gives 0.156, halfway 0.5. The two edges must differ.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Distance to a stroke bowed through the chord from at - (a, 0) to at + (a, 0), whose
// middle lies `sag` pixels below the chord (above when negative).
float bow(V2 p, V2 at, float a, float sag, float width) {
    // A nearly flat stroke is drawn straight: the circle's radius grows without limit as sag
    // shrinks, and a sag of 0 would divide by zero.
    if (std::fabs(sag) < 0.01f * a) return sdf::segment(p, at - V2{a, 0}, at + V2{a, 0}, width);
    const float s = std::fabs(sag);
    // Radius of the circle through both ends and the sagging middle. With a = 4 and sag = 2, r =
    // 20 / 4 = 5 and the centre lies 3 pixels above the chord. asin covers at most a quarter turn
    // to each side, so sag should not exceed a.
    const float r = (a * a + s * s) / (2 * s);
    const float half = std::asin(std::clamp(a / r, 0.0f, 1.0f));
    if (sag > 0) {  // middle lower: the bottom of a circle above
        const V2 centre = at + V2{0, sag - r};
        return sdf::arc(p, centre, r, kPi / 2 - half, kPi / 2 + half, width);
    }
    const V2 centre = at + V2{0, r - s};
    return sdf::arc(p, centre, r, -kPi / 2 - half, -kPi / 2 + half, width);
}

// Paints a shape with an ink-coloured rim `rim` pixels wide around it.
template <class Distance>
void outlined(Picture& pic, Distance d, Colour fill, Colour rim, float width) {
    // The grown shape goes down first and the true shape covers its middle, leaving a band `width`
    // pixels wide. The rim therefore lies outside the shape, and the distance has to be in pixels.
    pic.fill([&](V2 p) { return d(p) - width; }, rim);
    pic.fill(d, fill);
}

}  // namespace

const Colour kInk = hex(0x4A2C0C);

Skin yellowSkin() {
    return {hex(0xFFE680), hex(0xFFC93C), hex(0xF29E1F), hex(0x7A4A0E)};
}

// Blends each of the four skin colours on its own, from yellow at t = 0 to red at t = 1, so
// outline and shading redden together with the face.
Skin angrySkin(float t) {
    const Skin y = yellowSkin();
    const Skin red{hex(0xFF8A6A), hex(0xEE4B32), hex(0xB8281C), hex(0x5E130A)};
    return {mix(y.light, red.light, t), mix(y.base, red.base, t), mix(y.shade, red.shade, t),
            mix(y.outline, red.outline, t)};
}

Colour skinAt(const Face& face, const Skin& skin, V2 p) {
    // Runs from 0 at the top of the face to 1 at the bottom. Between 0.45 and 0.6 both branches
    // give the plain base colour, so the switch at 0.5 leaves no seam.
    const float t = (p.y - (face.centre.y - face.radius)) / (2 * face.radius);
    if (t < 0.5f) return mix(skin.light, skin.base, smooth(0.05f, 0.45f, t));
    return mix(skin.base, skin.shade, smooth(0.6f, 1.0f, t));
}

void drawFace(Picture& pic, const Face& face, const Skin& skin) {
    // The floor keeps the outline visible on a small face. This rim is cut from inside the radius,
    // unlike the one in outlined, so the face never grows beyond its given size.
    const float rim = std::max(2.5f, face.px(0.055f));
    pic.fill([&](V2 p) { return sdf::circle(p, face.centre, face.radius); }, skin.outline);
    pic.fillWith([&](V2 p) { return sdf::circle(p, face.centre, face.radius - rim); },
                 [&](V2 p) { return skinAt(face, skin, p); });
    pic.fill(
        [&](V2 p) {
            return sdf::ellipse(p, face.at(-0.4f, -0.52f), {face.px(0.2f), face.px(0.11f)}, -0.6f);
        },
        kWhite, 0.6f, 3.0f);
}

void drawEye(Picture& pic, const Face& face, V2 at, float open, V2 look) {
    const V2 c = face.at(at.x, at.y);
    // Below a quarter open the ellipse would be a thin sliver, so a blink becomes a short flat bar
    // without a glint.
    if (open < 0.25f) {
        pic.fill(
            [&](V2 p) {
                return sdf::segment(p, c - V2{face.px(0.1f), 0}, c + V2{face.px(0.1f), 0},
                                    face.px(0.06f));
            },
            kInk);
        return;
    }
    const V2 radii{face.px(0.105f), face.px(0.165f) * open};
    pic.fill([&](V2 p) { return sdf::ellipse(p, c, radii); }, kInk);
    // The height of the glint shrinks with the eye, which keeps it inside a half-closed one. As
    // the eye is solid ink, the glint alone shows where it looks.
    const V2 glint =
        c + V2{face.px(0.035f + 0.03f * look.x), face.px((-0.07f + 0.03f * look.y) * open)};
    pic.fill([&](V2 p) { return sdf::circle(p, glint, face.px(0.042f)); }, kWhite);
}

void drawLookingEye(Picture& pic, const Face& face, V2 at, V2 look, float open) {
    if (open < 0.3f) {
        drawClosedEye(pic, face, at, 0.15f, -0.25f);
        return;
    }
    const V2 c = face.at(at.x, at.y);
    const V2 radii{face.px(0.16f), face.px(0.2f)};
    // With open = 1 this is the top of the eye and nothing is covered; with 0.5 it is the middle.
    const float lid = c.y - radii.y + 2 * radii.y * (1 - open);  // rows above are covered
    auto white = [&](V2 p) { return sdf::intersect(sdf::ellipse(p, c, radii), lid - p.y); };
    // Growing the already cut shape carries the ink rim along the lid's edge too.
    pic.fill([&](V2 p) { return white(p) - face.px(0.035f); }, kInk);
    pic.fill(white, kWhite);
    const V2 pupil = c + V2{face.px(0.075f * look.x), face.px(0.095f * look.y)};
    // Clipped to the white because a full sideways look pushes the pupil past it: 0.075 + 0.095 =
    // 0.17 against a half width of 0.16. The clip also hides what is under the lid.
    pic.fill([&](V2 p) { return sdf::intersect(sdf::circle(p, pupil, face.px(0.095f)), white(p)); },
             kInk);
    const V2 glint = pupil + V2{face.px(0.032f), face.px(-0.038f)};
    pic.fill([&](V2 p) { return sdf::intersect(sdf::circle(p, glint, face.px(0.03f)), white(p)); },
             kWhite);
}

// Draws a whole open eye and then paints skin over its upper part. Here lid is the share covered,
// the reverse of `open` elsewhere: 0.55 puts the edge just below the middle.
void drawSleepyEye(Picture& pic, const Face& face, const Skin& skin, V2 at, float lid) {
    drawEye(pic, face, at, 1.0f);
    const V2 c = face.at(at.x, at.y);
    const V2 radii{face.px(0.105f), face.px(0.165f)};
    const float edge = c.y - radii.y + 2 * radii.y * lid;
    // The patch is a quarter larger than the eye so that no ink shows around it, and it takes its
    // colour from skinAt so that it matches the face behind it.
    pic.fillWith(
        [&](V2 p) { return sdf::intersect(sdf::ellipse(p, c, radii * 1.25f), p.y - edge); },
        [&](V2 p) { return skinAt(face, skin, p); });
    // Half the eye's width at the height of the lid, from the ellipse equation. At lid = 0 or 1
    // the difference is about 0, and max stops rounding from giving sqrt a negative number.
    const float half =
        radii.x * std::sqrt(std::max(0.0f, 1 - (edge - c.y) * (edge - c.y) / (radii.y * radii.y)));
    pic.fill(
        [&](V2 p) {
            return bow(p, {c.x, edge}, half + face.px(0.03f), face.px(0.015f), face.px(0.05f));
        },
        kInk);
}

void drawTearfulEye(Picture& pic, const Face& face, V2 at) {
    const V2 c = face.at(at.x, at.y);
    const V2 radii{face.px(0.12f), face.px(0.18f)};
    pic.fill([&](V2 p) { return sdf::ellipse(p, c, radii); }, kInk);
    // Water gathering along the bottom of the eye.
    pic.fill(
        [&](V2 p) {
            // The ellipse is 1.5 pixels smaller each way, leaving a ring of ink around the water,
            // and the second term keeps only the part well below the middle. The glints follow, so
            // the water can't cover them.
            return sdf::intersect(sdf::ellipse(p, c, radii - V2{1.5f, 1.5f}),
                                  c.y + radii.y * 0.45f - p.y);
        },
        hex(0x5FA8E8), 0.9f);
    pic.fill(
        [&](V2 p) {
            return sdf::circle(p, c + V2{face.px(0.035f), face.px(-0.07f)}, face.px(0.05f));
        },
        kWhite);
    pic.fill(
        [&](V2 p) {
            return sdf::circle(p, c + V2{face.px(-0.045f), face.px(0.035f)}, face.px(0.025f));
        },
        kWhite);
}

void drawClosedEye(Picture& pic, const Face& face, V2 at, float halfWidth, float curve) {
    const V2 c = face.at(at.x, at.y);
    const float a = face.px(halfWidth);
    // The minus sign makes a positive curve arch upwards, as in a happy closed eye; in
    // drawMouthLine a positive curve hangs down as a smile. Both scale the curve by the half
    // width.
    pic.fill([&](V2 p) { return bow(p, c, a, -curve * a, face.px(0.06f)); }, kInk);
}

void drawBrow(Picture& pic, const Face& face, V2 a, V2 b, float width) {
    const V2 pa = face.at(a.x, a.y), pb = face.at(b.x, b.y);
    const V2 mid = (pa + pb) * 0.5f;
    // A thinner stroke runs the full length and a thicker one covers the middle half, so the brow
    // tapers. For ends at 0 and 8 the thick part runs from 2 to 6.
    pic.fill(
        [&](V2 p) {
            return sdf::unite(
                sdf::segment(p, pa, pb, face.px(width * 0.8f)),
                sdf::segment(p, (pa + mid) * 0.5f, (pb + mid) * 0.5f, face.px(width)));
        },
        kInk);
}

void drawMouthLine(Picture& pic, const Face& face, V2 at, float halfWidth, float curve) {
    const V2 c = face.at(at.x, at.y);
    const float a = face.px(halfWidth);
    pic.fill([&](V2 p) { return bow(p, c, a, curve * a, face.px(0.065f)); }, kInk);
}

void drawGrin(Picture& pic, const Face& face, V2 at, float halfWidth, float depth) {
    const V2 c = face.at(at.x, at.y);
    const V2 radii{face.px(halfWidth), face.px(depth)};
    // The lower half of an ellipse, its top edge bowed a little like a smile.
    auto mouth = [&](V2 p) {
        // The edge is at c.y in the middle and rises with the square of the distance, reaching
        // 0.05 face units higher at the corners.
        const float top =
            c.y + face.px(0.05f) * ((p.x - c.x) / radii.x) * ((p.x - c.x) / radii.x) * -1.0f;
        return sdf::intersect(sdf::ellipse(p, c, radii), top - p.y);
    };
    // Shrinking the mouth leaves an ink border inside its outline. Tongue and teeth are clipped to
    // this shape so that they can't paint over the border.
    auto inside = [&](V2 p) { return mouth(p) + face.px(0.04f); };
    pic.fill(mouth, kInk);
    pic.fill(inside, kMouth);
    const V2 tongue = c + V2{0, radii.y * 0.9f};
    pic.fill(
        [&](V2 p) {
            return sdf::intersect(sdf::ellipse(p, tongue, {radii.x * 0.55f, radii.y * 0.5f}),
                                  inside(p));
        },
        kTongue);
    // The teeth fill everything above 0.28 of the depth. The tongue starts at 0.9 - 0.5 = 0.4 of
    // it, so a strip of dark mouth remains between them.
    pic.fill([&](V2 p) { return sdf::intersect(inside(p), p.y - (c.y + radii.y * 0.28f)); },
             kWhite);
}

void drawOpenMouth(Picture& pic, const Face& face, V2 at, V2 radii) {
    const V2 c = face.at(at.x, at.y);
    const V2 r{face.px(radii.x), face.px(radii.y)};
    auto inside = [&](V2 p) { return sdf::ellipse(p, c, r); };
    // The lip is added outside the given radii, unlike in drawGrin, so even a barely open mouth
    // keeps its dark inside.
    pic.fill([&](V2 p) { return inside(p) - face.px(0.04f); }, kInk);
    pic.fill(inside, kMouth);
    const V2 tongue = c + V2{0, r.y * 0.75f};
    pic.fill(
        [&](V2 p) {
            return sdf::intersect(sdf::ellipse(p, tongue, {r.x * 0.7f, r.y * 0.45f}), inside(p));
        },
        kTongue);
}

void drawTongue(Picture& pic, const Face& face, V2 at, float length, float angle) {
    const V2 root = face.at(at.x, at.y);
    const V2 tip = root + rotate(V2{0, face.px(length)}, angle);
    const float width = face.px(0.24f);
    // The dot product measures how far a point lies from the root towards the tip. Keeping only
    // positive values cuts off the stroke's round start, so the tongue hangs from a straight edge
    // that turns with it.
    auto shape = [&](V2 p) {
        return sdf::intersect(sdf::segment(p, root, tip, width),
                              -(dot(p - root, rotate({0, 1}, angle))));
    };
    outlined(pic, shape, kTongue, kInk, face.px(0.04f));
    const V2 lineEnd = root + rotate(V2{0, face.px(length * 0.6f)}, angle);
    pic.fill([&](V2 p) { return sdf::segment(p, root, lineEnd, face.px(0.035f)); }, kTongueLine);
}

void drawBlush(Picture& pic, const Face& face, V2 at, float strength) {
    // Lets callers pass a strength that fades to 0, as the first frame of a blush does. From 4/3
    // upwards the opacity below stays at 1.
    if (strength <= 0) return;
    const V2 c = face.at(at.x, at.y);
    pic.fill(
        [&](V2 p) {
            return sdf::ellipse(p, c, {face.px(0.17f), face.px(0.1f)});
        },
        hex(0xFF6F8E), std::min(1.0f, 0.75f * strength), face.px(0.12f));
}

// `at` is the pointed top of the drop, and its round body hangs below. size must be above 0, or
// the division by d has no meaning.
void drawTear(Picture& pic, const Face& face, V2 at, float size) {
    const V2 tip = face.at(at.x, at.y);
    const float r = face.px(0.36f * size);
    const V2 c = tip + V2{0, face.px(0.62f * size)};
    const float d = length(tip - c);
    // The angle at the circle's centre between the tip and the points where lines from the tip
    // touch the circle. Here r / d = 0.36 / 0.62, about 54 degrees, so the straight sides run into
    // the round part without a corner.
    const float beta = std::acos(std::clamp(r / d, 0.0f, 1.0f));
    const V2 up{0, -1};
    const std::vector<V2> cone = {tip, c + rotate(up, beta) * r, c + rotate(up, -beta) * r};
    auto drop = [&](V2 p) { return sdf::unite(sdf::circle(p, c, r), sdf::polygon(p, cone)); };
    outlined(pic, drop, hex(0x8AD2FF), hex(0x2F6DB5), std::max(1.5f, face.px(0.035f)));
    pic.fill(
        [&](V2 p) {
            return sdf::circle(p, c + V2{-r * 0.35f, -r * 0.2f}, r * 0.28f);
        },
        kWhite, 0.9f);
}

void drawHeart(Picture& pic, V2 at, float size, Colour colour) {
    const float s = size;
    // The upper corners lie almost on the two circles, 0.269 from their centres against a radius
    // of 0.265, so the triangle continues their curve down to the point.
    const std::vector<V2> point = {at + V2{-0.49f * s, 0.02f * s}, at + V2{0.49f * s, 0.02f * s},
                                   at + V2{0, 0.5f * s}};
    auto heart = [&](V2 p) {
        return sdf::unite(sdf::unite(sdf::circle(p, at + V2{-0.24f * s, -0.08f * s}, 0.265f * s),
                                     sdf::circle(p, at + V2{0.24f * s, -0.08f * s}, 0.265f * s)),
                          sdf::polygon(p, point));
    };
    outlined(pic, heart, colour, hex(0xA3173F), std::max(1.2f, 0.07f * s));
}

void drawHand(Picture& pic, V2 palm, float size, float angle, const Skin& skin) {
    // Takes a picture point back into an upright hand of size 1 centred on the palm, so the shapes
    // below need no angle. Distances come out in those units and are multiplied by size again,
    // because fills and rims work in pixels.
    auto local = [&](V2 p) { return rotate(p - palm, -angle) * (1.0f / size); };
    auto hand = [&](V2 p) {
        const V2 q = local(p);
        float d = sdf::ellipse(q, {0, 0}, {0.42f, 0.4f});
        const float xs[4] = {-0.3f, -0.1f, 0.1f, 0.3f};
        const float tips[4] = {-0.8f, -0.95f, -0.93f, -0.78f};
        // Each finger starts closer to the middle than it ends, so the fingers fan out: the first
        // goes from x = -0.24 to -0.375.
        for (int i = 0; i < 4; ++i)
            d = sdf::unite(
                d, sdf::segment(q, {xs[i] * 0.8f, -0.15f}, {xs[i] * 1.25f, tips[i]}, 0.21f));
        d = sdf::unite(d, sdf::segment(q, {-0.25f, 0.1f}, {-0.68f, -0.22f}, 0.22f));
        d = sdf::unite(d, sdf::segment(q, {0, 0.2f}, {0.02f, 0.75f}, 0.42f));
        return d * size;
    };
    outlined(pic, hand, skin.base, skin.outline, std::max(2.0f, 0.09f * size));
    // Shading along the bottom of the palm and lines between the fingers.
    pic.fill([&](V2 p) { return sdf::intersect(hand(p) + 0.0f, size * (0.18f - local(p).y)); },
             skin.shade, 0.5f, 2.0f);
    // The lines sit at x = -0.2, 0 and 0.2, halfway between neighbouring fingers, and lean
    // outwards with them.
    for (int i = 0; i < 3; ++i) {
        const float x = -0.2f + 0.2f * i;
        pic.fill(
            [&](V2 p) {
                const V2 q = local(p);
                return sdf::segment(q, {x * 0.9f, -0.28f}, {x * 1.1f, -0.5f}, 0.05f) * size;
            },
            skin.outline);
    }
}

void drawPuff(Picture& pic, V2 at, float size, float fade) {
    // A puff fades by shrinking, down to 0.45 of its size at fade = 1, not by turning transparent.
    // A caller that raises size from 14 to 20 meanwhile still ends at 9.
    const float s = size * (1.0f - 0.55f * fade);
    auto puff = [&](V2 p) {
        return sdf::unite(sdf::unite(sdf::circle(p, at + V2{-0.3f * s, 0.1f * s}, 0.36f * s),
                                     sdf::circle(p, at + V2{0.3f * s, 0.12f * s}, 0.32f * s)),
                          sdf::circle(p, at + V2{0, -0.18f * s}, 0.4f * s));
    };
    outlined(pic, puff, hex(0xF2F4F7), hex(0x8C939C), std::max(1.3f, 0.08f * s));
}

void drawZ(Picture& pic, V2 at, float size) {
    const float h = size * 0.5f;
    // At least 2 pixels, so a small z stays readable: size 8 would otherwise give 1.6.
    const float w = std::max(2.0f, size * 0.2f);
    const Colour ink = hex(0x3D5A99);
    pic.fill(
        [&](V2 p) {
            return sdf::unite(sdf::unite(sdf::segment(p, at + V2{-h, -h}, at + V2{h, -h}, w),
                                         sdf::segment(p, at + V2{h, -h}, at + V2{-h, h}, w)),
                              sdf::segment(p, at + V2{-h, h}, at + V2{h, h}, w));
        },
        ink);
}

void drawTeeth(Picture& pic, const Face& face, V2 at, V2 half) {
    const V2 c = face.at(at.x, at.y);
    const V2 h{face.px(half.x), face.px(half.y)};
    auto bar = [&](V2 p) { return sdf::box(p, c, h, face.px(0.07f)); };
    outlined(pic, bar, kWhite, kInk, face.px(0.045f));
    const float line = face.px(0.03f);
    // The line where the teeth meet, clipped to the bar so that its ends stay off the rim.
    pic.fill(
        [&](V2 p) {
            return sdf::intersect(sdf::segment(p, c - V2{h.x, 0}, c + V2{h.x, 0}, line), bar(p));
        },
        kInk);
    // Four upright lines split the bar into five equal teeth; the first is at 0.6 of the half
    // width left of centre.
    for (int i = 1; i < 5; ++i) {
        const float x = c.x - h.x + 2 * h.x * i / 5.0f;
        pic.fill(
            [&](V2 p) {
                return sdf::intersect(sdf::segment(p, {x, c.y - h.y}, {x, c.y + h.y}, line),
                                      bar(p));
            },
            kInk);
    }
}

}  // namespace emotes
