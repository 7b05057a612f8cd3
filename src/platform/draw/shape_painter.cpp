#include "platform/draw/shape_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFeather = 1.0f;

// Where a shape's local coordinates (pixels, origin at the centre, y down) land on
// the output: rotated clockwise by the image's rotation, then moved to the centre.
struct Placement {
    Vec2 centre;
    float cosA = 1, sinA = 0;

    Vec2 at(Vec2 p) const {
        return {centre.x + p.x * cosA - p.y * sinA, centre.y + p.x * sinA + p.y * cosA};
    }
    Outline place(Outline local) const {
        for (Vec2& p : local) p = at(p);
        return local;
    }
};

int segmentsFor(float radius) {
    // Segments as long as keeps the straight chords within 0.15 pixel of the true curve
    // (chord sag = length^2 / 8r): smooth to the eye, and few triangles to draw.
    const float length = std::max(2.0f, std::sqrt(8 * 0.15f * radius));
    return std::clamp(static_cast<int>(std::ceil(2 * kPi * radius / length)), 12, 256);
}

// The points at angles 2 pi k / n (k = 0 .. n - 1) of the unit circle, worked out once per
// n (which segmentsFor keeps at most 256; rounded boxes use up to four times that) and
// kept: every frame draws many circles and corners of the same few sizes.
const std::vector<Vec2>& unitCircle(int n) {
    static std::array<std::vector<Vec2>, 1025> circles;
    std::vector<Vec2>& points = circles.at(static_cast<size_t>(std::clamp(n, 1, 1024)));
    if (points.empty()) {
        points.resize(static_cast<size_t>(std::clamp(n, 1, 1024)));
        for (size_t k = 0; k < points.size(); ++k) {
            const double a = 2 * 3.14159265358979323846 * static_cast<double>(k) / points.size();
            points[k] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
        }
    }
    return points;
}

Outline ellipse(float rx, float ry, Vec2 at = {0, 0}) {
    const std::vector<Vec2>& circle = unitCircle(segmentsFor(std::max(rx, ry)));
    Outline out(circle.size());
    for (size_t i = 0; i < circle.size(); ++i)
        out[i] = {at.x + rx * circle[i].x, at.y + ry * circle[i].y};
    return out;
}

// Point i (0 .. n) of the quarter circle of radius r around `centre` that corner c of a
// rounded box runs along: corner 0 (top right) from straight up, the others clockwise.
Vec2 cornerPoint(Vec2 centre, float r, int c, int i, int n) {
    const std::vector<Vec2>& circle = unitCircle(4 * n);
    const int count = static_cast<int>(circle.size());
    const Vec2 u = circle[static_cast<size_t>(((c - 1) * n + i + count) % count)];
    return {centre.x + r * u.x, centre.y + r * u.y};
}

Outline rectangle(float w, float h) {
    return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
}

Outline roundRect(float w, float h, float radius) {
    const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    if (r < 0.5f) return rectangle(w, h);
    const int n = std::max(2, segmentsFor(r) / 4);
    const Vec2 corners[4] = {{w / 2 - r, -h / 2 + r},
                             {w / 2 - r, h / 2 - r},
                             {-w / 2 + r, h / 2 - r},
                             {-w / 2 + r, -h / 2 + r}};
    Outline out;
    out.reserve(4 * (n + 1));
    for (int c = 0; c < 4; ++c)  // top-right corner first, clockwise
        for (int i = 0; i <= n; ++i) out.push_back(cornerPoint(corners[c], r, c, i, n));
    return out;
}

// The inside of a rounded rectangle as pieces that a software rasteriser draws well:
// the middle and two side rectangles, and a quarter disc in each corner.
std::pmr::vector<Outline> roundRectPieces(float w, float h, float radius) {
    const float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    if (r < 0.5f) return {rectangle(w, h)};
    const float x0 = -w / 2, x1 = -w / 2 + r, x2 = w / 2 - r, x3 = w / 2;
    const float y0 = -h / 2, y1 = -h / 2 + r, y2 = h / 2 - r, y3 = h / 2;
    std::pmr::vector<Outline> pieces;
    if (x2 > x1) pieces.push_back({{x1, y0}, {x2, y0}, {x2, y3}, {x1, y3}});
    if (y2 > y1) {
        pieces.push_back({{x0, y1}, {x1, y1}, {x1, y2}, {x0, y2}});
        pieces.push_back({{x2, y1}, {x3, y1}, {x3, y2}, {x2, y2}});
    }
    const int n = std::max(2, segmentsFor(r) / 4);
    const Vec2 corners[4] = {{x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    for (int c = 0; c < 4; ++c) {
        Outline quarter{corners[c]};
        for (int i = 0; i <= n; ++i) quarter.push_back(cornerPoint(corners[c], r, c, i, n));
        pieces.push_back(std::move(quarter));
    }
    return pieces;
}

Outline star(float outer, float inner) {
    Outline out(10);
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + kPi * i / 5;
        const float r = i % 2 == 0 ? outer : inner;
        out[i] = {r * std::cos(a), r * std::sin(a)};
    }
    return out;
}

Outline triangle(float w, float h) {
    return {{0, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
}

bool visible(Rgba c) {
    return c.a > 0;
}

void rim(Mesh& mesh, const Outline& placed, Rgba colour, float width) {
    if (visible(colour) && width > 0) mesh.stroke(placed, width, colour, kFeather);
}

// A rounded rectangle w x h about the placement's centre: the pieces of its inside, then
// a feathered edge, or the border band, which smooths the edge itself.
void paintRoundRect(Mesh& mesh, const Placement& to, float w, float h, float radius, Rgba fill,
                    Rgba border, float borderWidth) {
    for (const Outline& piece : roundRectPieces(w, h, radius))
        mesh.fill(to.place(piece), fill, true, 0);
    const Outline placed = to.place(roundRect(w, h, radius));
    if (!(visible(border) && borderWidth > 0)) mesh.fringe(placed, fill, kFeather);
    rim(mesh, placed, border, borderWidth);
}

// A quadratic curve from a through control c to b, without its first point.
void curve(Outline& out, Vec2 a, Vec2 c, Vec2 b, int steps) {
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps, u = 1 - t;
        out.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x,
                       u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
}

void paintPawn(Mesh& mesh, const Placement& to, float w, float h, Rgba colour, Rgba rimColour,
               float rimWidth) {
    const float shortSide = std::min(w, h);
    if (rimWidth <= 0) rimWidth = std::max(1.0f, 0.045f * shortSide);
    const float alpha = colour.a / 255.0f;

    // A soft shadow on the ground, a little to the right: dark in the middle, fading
    // to nothing at its rim.
    const Vec2 shadowCentre{0.05f * w, 0.42f * h};
    mesh.fillFan(to.at(shadowCentre), faded({0, 0, 0, 255}, 0.45f * alpha),
                 to.place(ellipse(0.44f * w, 0.10f * h, shadowCentre)), {0, 0, 0, 0}, 0);

    // The base: a flat disc.
    const Outline base = to.place(ellipse(0.40f * w, 0.11f * h, {0, 0.34f * h}));
    // Each part's rim smooths its edge, so the fills need no feather of their own.
    mesh.fillFan(to.at({-0.1f * w, 0.31f * h}), shade(colour, 1.1f), base, shade(colour, 0.8f), 0);
    rim(mesh, base, rimColour, rimWidth);

    // The body flares from the collar down to the base.
    Outline body{{-0.11f * w, -0.10f * h}};
    curve(body, body.back(), {-0.13f * w, 0.18f * h}, {-0.31f * w, 0.32f * h}, 8);
    curve(body, body.back(), {0, 0.40f * h}, {0.31f * w, 0.32f * h}, 6);
    curve(body, body.back(), {0.13f * w, 0.18f * h}, {0.11f * w, -0.10f * h}, 8);
    const Outline placedBody = to.place(body);
    mesh.fill(placedBody, colour, false, 0);
    rim(mesh, placedBody, rimColour, rimWidth);
    // A gloss along the left of the body.
    const Vec2 glossCentre{-0.13f * w, 0.14f * h};
    mesh.fillFan(to.at(glossCentre), faded({255, 255, 255, 255}, 0.45f * alpha),
                 to.place(ellipse(0.05f * w, 0.13f * h, glossCentre)), {255, 255, 255, 0}, 0);

    const Outline collar = to.place(ellipse(0.19f * w, 0.055f * h, {0, -0.10f * h}));
    mesh.fill(collar, shade(colour, 0.9f), true, 0);
    rim(mesh, collar, rimColour, rimWidth);

    // The head, lit from the upper left.
    const float headRadius = std::min(0.21f * w, 0.19f * h);
    const Vec2 headCentre{0, -0.27f * h};
    const Outline head = to.place(ellipse(headRadius, headRadius, headCentre));
    mesh.fillFan(to.at({headCentre.x - 0.35f * headRadius, headCentre.y - 0.35f * headRadius}),
                 shade(colour, 1.3f), head, shade(colour, 0.92f), 0);
    rim(mesh, head, rimColour, rimWidth);
    const Vec2 spot{headCentre.x - 0.38f * headRadius, headCentre.y - 0.42f * headRadius};
    mesh.fillFan(to.at(spot), faded({255, 255, 255, 255}, 0.85f * alpha),
                 to.place(ellipse(0.36f * headRadius, 0.26f * headRadius, spot)),
                 {255, 255, 255, 0}, 0);
}

}  // namespace

Rgba shade(Rgba c, float k) {
    auto channel = [k](uint8_t v) {
        const float out = k <= 1 ? v * k : v + (255 - v) * (k - 1);
        return static_cast<uint8_t>(std::clamp(out, 0.0f, 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

Rgba faded(Rgba c, float alpha) {
    return {c.r, c.g, c.b, static_cast<uint8_t>(std::clamp(c.a * alpha, 0.0f, 255.0f))};
}

int pulseStep(double time) {
    if (!std::isfinite(time)) return 0;
    // A hair over the step's start, so that a time on a boundary (1.2 s) is not taken
    // for the end of the step before it through rounding.
    const double steps = std::floor(time * (kPulseSteps / kPulsePeriod) + 1e-6);
    const double step = std::fmod(steps, static_cast<double>(kPulseSteps));
    return static_cast<int>(step < 0 ? step + kPulseSteps : step);
}

namespace {

// How far the pulse at `time` is through its period, 0 <= turn < 1, in whole steps.
double pulseTurn(double time) {
    return pulseStep(time) / static_cast<double>(kPulseSteps);
}

}  // namespace

Pulse pulseOf(const Image& image, double time) {
    if (!image.pulse) return {};
    const float phase = static_cast<float>(0.5 - 0.5 * std::cos(2 * kPi * pulseTurn(time)));
    return {1 + kPulseGrowth * phase, 1 - 0.35f * phase};
}

Rect grownAbout(const Rect& r, float grow) {
    const float w = r.w * grow, h = r.h * grow;
    return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

bool upright(const Image& image) {
    return std::fmod(std::abs(image.rotation), 180.0f) <= 0.01f;
}

void paintBox(Mesh& mesh, const RoundBox& box) {
    paintRoundRect(mesh, {{box.rect.x + box.rect.w / 2, box.rect.y + box.rect.h / 2}}, box.rect.w,
                   box.rect.h, box.radius, box.fill, box.border, box.borderWidth);
}

std::optional<RoundBox> roundBoxOf(const Image& image, const Rect& pixelRect, float scale,
                                   double time) {
    if (image.shape != "roundrect" || !upright(image)) return std::nullopt;
    const auto [grow, alpha] = pulseOf(image, time);
    RoundBox box;
    box.rect = grownAbout(pixelRect, grow);
    box.radius = image.cornerRadius * scale * grow;
    box.fill = faded(image.color, alpha);
    box.border = faded(image.outline, alpha);
    box.borderWidth = image.outlineWidth * scale;
    return box;
}

void paintShape(Mesh& mesh, const Image& image, const Rect& pixelRect, float scale, double time) {
    const std::string& shape = image.shape;
    if (shape == "none" || pixelRect.w <= 0 || pixelRect.h <= 0) return;

    const auto [grow, alpha] = pulseOf(image, time);
    const float radians = image.rotation * kPi / 180;
    const Placement to{{pixelRect.x + pixelRect.w / 2, pixelRect.y + pixelRect.h / 2},
                       std::cos(radians),
                       std::sin(radians)};
    const float w = pixelRect.w * grow, h = pixelRect.h * grow;
    const Rgba fill = faded(image.color, alpha);
    const Rgba line = faded(image.outline, alpha);
    const float lineWidth = image.outlineWidth * scale;
    const bool rotated = std::fmod(std::abs(image.rotation), 90.0f) > 0.01f;

    const bool rimmed = visible(line) && lineWidth > 0;
    auto fillAndRim = [&](const Outline& local, bool convex) {
        const Outline placed = to.place(local);
        // A rim covers the edge of the fill and smooths it itself.
        const bool sharp = rimmed || (convex && !rotated && local.size() == 4);
        mesh.fill(placed, fill, convex, sharp ? 0.0f : kFeather);
        rim(mesh, placed, line, lineWidth);
    };

    if (shape == "roundrect") {
        paintRoundRect(mesh, to, w, h, image.cornerRadius * scale * grow, fill, line, lineWidth);
    } else if (shape == "circle") {
        fillAndRim(ellipse(w / 2, h / 2), true);
    } else if (shape == "ring") {
        const float thickness = lineWidth > 0 ? lineWidth : 0.12f * std::min(w, h);
        mesh.stroke(to.place(ellipse(w / 2, h / 2)), thickness, fill, kFeather);
        if (image.pulse) {
            const float p = static_cast<float>(pulseTurn(time));
            const float spread = 1 + 0.3f * p;
            mesh.stroke(to.place(ellipse(w / 2 * spread, h / 2 * spread)), thickness * 0.5f,
                        faded(image.color, 0.6f * (1 - p)), kFeather);
        }
    } else if (shape == "star") {
        const float outer = std::min(w, h) / 2;
        const Outline placed = to.place(star(outer, 0.45f * outer));
        mesh.fillFan(to.centre, fill, placed, fill, rimmed ? 0.0f : kFeather);
        rim(mesh, placed, line, lineWidth);
    } else if (shape == "triangle") {
        fillAndRim(triangle(w, h), true);
    } else if (shape == "polygon") {
        Outline local;
        local.reserve(image.points.size());
        for (const Vec3& p : image.points)
            local.push_back({p.x * scale * grow, p.y * scale * grow});
        fillAndRim(local, false);
    } else if (shape == "pawn") {
        paintPawn(mesh, to, w, h, fill,
                  visible(line) ? line : faded(shade(image.color, 0.55f), alpha), lineWidth);
    } else {
        fillAndRim(rectangle(w, h), true);
    }
}

}  // namespace platform
