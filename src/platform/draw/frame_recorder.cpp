/*
 * Records the drawing of a frame as a list of calls and works out which pixel areas differ between
 * two such lists. A frame starts with begin(), which sets the last list aside; the Canvas
 * overrides then append calls with a fingerprint, and `area` and `hollow` must be filled in from
 * outside before the lists are compared or replayed within a rectangle. findChangedAreas pairs the
 * calls of both lists by widget identity, collects the rectangles that differ and merges them.
 * Only replay() reads through the widget pointers; comparing uses the identity numbers, so it may
 * look at calls whose widgets are gone.
 */
#include "platform/draw/frame_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/game_object.h"
#include "platform/draw/fingerprint.h"
#include "platform/draw/shape_painter.h"
#include "platform/ui/ui_widgets.h"

namespace platform {

namespace {

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool hasArea(const Rect& r) {
    return r.w > 0 && r.h > 0;
}

}  // namespace

void addPainted(std::vector<Rect>& out, const DrawCall& call) {
    const Rect& a = call.area;
    if (!hasArea(a)) return;
    const float t = call.hollow;
    // Bands that meet in the middle leave no hole, so the whole area counts as painted.
    if (t <= 0 || 2 * t >= a.w || 2 * t >= a.h) {
        out.push_back(a);
        return;
    }
    // Top and bottom take the full width, left and right only the height between them, so the four
    // touch without overlapping and mergeOverlapping leaves them apart. An area of 100 by 50 with
    // a band of 4 gives two strips of 100 by 4 and two of 4 by 42.
    out.push_back({a.x, a.y, a.w, t});
    out.push_back({a.x, a.y + a.h - t, a.w, t});
    out.push_back({a.x, a.y + t, t, a.h - 2 * t});
    out.push_back({a.x + a.w - t, a.y + t, t, a.h - 2 * t});
}
namespace {

// Adds what changes when a call goes from `old` to `now`. Two hollow frames give the
// ring between the outer edge of either and the inner edge of both, as four sides that
// only touch: a frame that breathes then changes a thin ring, where the areas of each
// alone would overlap and be merged into the whole box.
void addChanged(std::vector<Rect>& out, const DrawCall& old, const DrawCall& now) {
    auto hole = [](const DrawCall& c) {
        const float t = c.hollow;
        return Rect{c.area.x + t, c.area.y + t, c.area.w - 2 * t, c.area.h - 2 * t};
    };
    // A band too thick for its area gives a hole of zero or negative size, which hasArea turns
    // down; both calls then count with what they paint by themselves.
    const bool rings = old.hollow > 0 && now.hollow > 0 && hasArea(hole(old)) && hasArea(hole(now));
    if (!rings) {
        addPainted(out, old);
        addPainted(out, now);
        return;
    }
    const Rect u = unite(old.area, now.area);
    const Rect a = hole(old), b = hole(now);
    // Only the intersection of both holes is untouched by either frame. With a band of 4, a box
    // from 0 to 100 growing to -2 to 102 has holes 4 to 96 and 2 to 98, so 4 to 96 stays and the
    // ring around it is 6 wide.
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) {  // the holes do not meet: the whole box changes
        out.push_back(u);
        return;
    }
    const Rect sides[4] = {{u.x, u.y, u.w, y0 - u.y},
                           {u.x, y1, u.w, u.y + u.h - y1},
                           {u.x, y0, x0 - u.x, y1 - y0},
                           {x1, y0, u.x + u.w - x1, y1 - y0}};
    for (const Rect& r : sides)
        if (hasArea(r)) out.push_back(r);
}

bool same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
std::uintptr_t identity(const Component& c) {
    return reinterpret_cast<std::uintptr_t>(&c);
}

}  // namespace

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void mergeOverlapping(std::vector<Rect>& areas, float mostGrowth) {
    auto size = [](const Rect& r) { return r.w * r.h; };
    // Each merge starts the search again, because the larger rectangle may now reach areas already
    // passed over. It ends because every merge shortens the list by one.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i)
            for (size_t j = i + 1; j < areas.size(); ++j) {
                if (!overlaps(areas[i], areas[j])) continue;
                const Rect both = unite(areas[i], areas[j]);
                if (size(both) > mostGrowth * (size(areas[i]) + size(areas[j]))) continue;
                areas[i] = both;
                areas.erase(areas.begin() + static_cast<long>(j));
                merged = true;
                break;
            }
    }
}

void FrameRecorder::begin() {
    // Swapped, not moved: both lists keep their room, so recording allocates nothing.
    std::swap(previous_, calls_);
    calls_.clear();
}

// The reference returned is into `calls_` and holds only until the next call is recorded, which
// may move the list.
DrawCall& FrameRecorder::add(DrawCall::Kind kind, const Component& widget, const Rect& rect,
                             uint64_t look) {
    DrawCall& call = calls_.emplace_back();
    call.kind = kind;
    call.widget = &widget;
    call.id = identity(widget);
    call.rect = rect;
    call.look = look;
    return call;
}

// The id stays 0, by which findChangedAreas tells a clear from a widget's call.
void FrameRecorder::clear(Rgba colour) {
    DrawCall call;
    call.colour = colour;
    call.look = Fingerprint().add(colour).value();
    calls_.push_back(call);
}

void FrameRecorder::drawImage(const Image& image, const Rect& rect) {
    Fingerprint f;
    // The leading number differs for each kind of widget call, so that equal fields of different
    // kinds do not give equal input.
    f.add(1).add(rect).add(image.shape).add(image.color).add(image.outline).add(image.outlineWidth);
    f.add(image.cornerRadius).add(image.rotation).add(image.pulse).add(image.picture);
    for (const Vec3& p : image.points) f.add(p.x).add(p.y);
    // The version is needed beside the address: new pixels uploaded to the same texture must
    // change the look.
    if (image.texture)
        f.add(static_cast<const void*>(image.texture.get())).add(image.texture->version());
    DrawCall& call = add(DrawCall::Kind::Image, image, rect, f.value());
    // The step is kept out of `look`, so findChangedAreas reports nothing for an image whose pulse
    // step alone moved.
    if (image.pulse) call.pulse = pulseStep(time);
}

void FrameRecorder::drawLabel(const Label& label, const Rect& rect) {
    Fingerprint f;
    f.add(2)
        .add(rect)
        .add(label.text)
        .add(label.fontSize)
        .add(label.color)
        .add(label.align)
        .add(label.bold);
    add(DrawCall::Kind::Label, label, rect, f.value());
}

void FrameRecorder::drawTextInput(const TextInput& input, const Rect& rect, bool focused) {
    Fingerprint f;
    f.add(3).add(rect).add(input.text).add(input.placeholder).add(input.fontSize).add(input.color);
    f.add(focused);
    // The caret blinks: its phase is part of the look while the field has the focus.
    if (focused) f.add(std::fmod(time, 1.0) < 0.6);
    add(DrawCall::Kind::TextInput, input, rect, f.value()).focused = focused;
}

void FrameRecorder::replay(Canvas& target, const Rect* within) const {
    // Passes the recorded time on, so that what depends on it is drawn for the same moment as the
    // fingerprints.
    target.time = time;
    for (const DrawCall& call : calls_) {
        // The test uses `area`, which is in pixels like `within`, not `rect`, which is in design
        // units. A clear carries no area and is always replayed.
        if (within && call.kind != DrawCall::Kind::Clear && !overlaps(call.area, *within)) continue;
        switch (call.kind) {
            case DrawCall::Kind::Clear:
                target.clear(call.colour);
                break;
            case DrawCall::Kind::Image:
                target.drawImage(*static_cast<const Image*>(call.widget), call.rect);
                break;
            case DrawCall::Kind::Label:
                target.drawLabel(*static_cast<const Label*>(call.widget), call.rect);
                break;
            case DrawCall::Kind::TextInput:
                target.drawTextInput(*static_cast<const TextInput*>(call.widget), call.rect,
                                     call.focused);
                break;
        }
    }
}

std::optional<std::vector<Rect>> changedAreas(const std::vector<DrawCall>& before,
                                              const std::vector<DrawCall>& now, const Rect& screen,
                                              float wholeFraction) {
    std::vector<Rect> areas;
    ChangeScratch scratch;
    if (!findChangedAreas(before, now, screen, areas, scratch, wholeFraction)) return std::nullopt;
    return areas;
}

bool findChangedAreas(const std::vector<DrawCall>& before, const std::vector<DrawCall>& now,
                      const Rect& screen, std::vector<Rect>& areas, ChangeScratch& scratch,
                      float wholeFraction) {
    areas.clear();
    auto& earlier = scratch.earlier;
    earlier.clear();
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].id) earlier.emplace_back(before[i].id, i);
    std::sort(earlier.begin(), earlier.end());
    // The index of a widget's call in `before`: its last one, when it drew twice.
    auto indexBefore = [&](std::uintptr_t id) -> std::optional<size_t> {
        // The largest possible index makes the search land just past the last pair with this id.
        // Among (16,0), (16,3), (32,1), looking for 16 stops at (32,1), and the pair before it
        // gives index 3.
        auto it = std::upper_bound(earlier.begin(), earlier.end(),
                                   std::make_pair(id, static_cast<size_t>(-1)));
        if (it == earlier.begin() || std::prev(it)->first != id) return std::nullopt;
        return std::prev(it)->second;
    };
    auto& kept = scratch.kept;
    kept.assign(before.size(), 0);
    size_t lastKept = 0;
    bool first = true;
    for (const DrawCall& call : now) {
        if (!call.id) {
            // A clear changes everything drawn before it unless the last frame had it too.
            const bool same = std::any_of(before.begin(), before.end(), [&](const DrawCall& b) {
                return !b.id && b.look == call.look;
            });
            if (!same) return false;
            continue;
        }
        const auto at = indexBefore(call.id);
        if (!at) {
            addPainted(areas, call);
            continue;
        }
        const DrawCall& old = before[*at];
        // Matched indices may not go down: if A, B becomes B, A, then B matches 1 and A matches 0,
        // and overlapping widgets could look different with no look changed. Equal indices pass,
        // for a widget drawn twice.
        if (!first && *at < lastKept) return false;  // drawing order changed
        first = false;
        lastKept = *at;
        kept[*at] = 1;
        if (old.look != call.look || !same(old.area, call.area)) addChanged(areas, old, call);
    }
    // What was not matched is gone, and its old place must be redrawn. An earlier call of a widget
    // that drew twice also lands here, as only its last one is matched.
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].id && !kept[i]) addPainted(areas, before[i]);

    // Merging without a growth limit leaves no overlaps, so the sum below counts no pixel twice.
    // On a screen of 800 by 600 with a fraction of 0.5, up to 240000 pixels are accepted. When the
    // result is false, `areas` is not a complete answer and must not be used.
    mergeOverlapping(areas);
    float total = 0;
    for (const Rect& r : areas) total += r.w * r.h;
    return total <= wholeFraction * screen.w * screen.h;
}

}  // namespace platform
