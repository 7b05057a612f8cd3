// Pulses in steps, the areas their images paint and what decides those areas' pixels,
// and the pixels kept for each step.
#include "platform/draw/pulse_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/draw/shape_painter.h"
#include "platform/ui/ui_widgets.h"

namespace platform {
namespace {

TEST(PulseSteps, ThirtyASecondAndTheSameEveryPeriod) {
    struct Case {
        double time;
        int step;
    };
    // A period lasts 1.2 s, or 36 steps. 0.02 s is 0.6 of a step and counts as 0, 1.19 s is 35.7
    // and counts as 35, and a time just below zero wraps round to the last step.
    for (const Case& c : {Case{0, 0}, Case{0.02, 0}, Case{1.0 / 30, 1}, Case{0.1, 3},
                          Case{1.19, 35}, Case{1.2, 0}, Case{2.4 + 0.1, 3}, Case{-0.01, 35},
                          Case{1e300, 0}, Case{std::numeric_limits<double>::quiet_NaN(), 0},
                          Case{std::numeric_limits<double>::infinity(), 0}}) {
        SCOPED_TRACE(c.time);
        const int step = pulseStep(c.time);
        EXPECT_GE(step, 0);
        EXPECT_LT(step, kPulseSteps);
        // For huge or non-finite times only the range is checked; the step listed for them is not
        // compared.
        if (std::isfinite(c.time) && c.time < 1e9) {
            EXPECT_EQ(step, c.step);
        }
    }
    // The same step looks the same in every period, to the bit.
    Image image;
    image.pulse = true;
    // The same moment, one period later and a hundred periods later. The sums round differently as
    // doubles, so exact equality holds only if the pulse is worked out from the step and not from
    // the raw time.
    for (double time : {0.1, 0.1 + 1.2, 0.1 + 120.0}) {
        const Pulse p = pulseOf(image, time), first = pulseOf(image, 0.1);
        EXPECT_EQ(p.grow, first.grow);
        EXPECT_EQ(p.alpha, first.alpha);
    }
}

// A call as the canvas measures it: `area` in pixels, `hollow` for an empty frame.
DrawCall measuredCall(std::uintptr_t id, Rect area, float hollow = 0, int pulse = -1) {
    DrawCall c;
    c.kind = DrawCall::Kind::Image;
    c.id = id;
    c.rect = area;
    c.area = area;
    c.hollow = hollow;
    c.pulse = pulse;
    // Gives each id a look of its own (7, 14, 21 and so on), none of them equal to the 1 that the
    // cases below use as a changed look.
    c.look = id * 7;
    return c;
}

TEST(PulseAreas, NestedFramesGiveASideEachNotTheWholeBox) {
    // Three frames nested 10 pixels apart, each with a band 12 wide, over a yard.
    std::vector<DrawCall> calls{
        measuredCall(1, {0, 0, 400, 400}), measuredCall(2, {90, 90, 220, 220}, 12, 4),
        measuredCall(3, {100, 100, 200, 200}, 12, 4), measuredCall(4, {110, 110, 180, 180}, 12, 4)};
    std::vector<Rect> areas;
    findPulseAreas(calls, areas);
    ASSERT_EQ(areas.size(), 4u);
    for (const Rect& a : areas) {
        // The outermost frame starts at 90; the innermost starts at 110 and its band ends at 122.
        // One side holding all three bands is thus 32 pixels thick, and the middle from 125 to 175
        // stays clear.
        EXPECT_LE(std::min(a.w, a.h), 32) << "a band";
        EXPECT_FALSE(overlaps(a, {125, 125, 50, 50})) << "the middle is not painted";
    }
    // Every band of every frame is in one of them.
    for (const DrawCall& c : calls) {
        if (c.pulse < 0) continue;
        std::vector<Rect> sides;
        addPainted(sides, c);
        for (const Rect& side : sides)
            EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&](const Rect& a) {
                // A band must lie whole within a single area; being covered by several together
                // does not count.
                return a.x <= side.x && a.y <= side.y && a.x + a.w >= side.x + side.w &&
                       a.y + a.h >= side.y + side.h;
            }));
    }
    // Two frames stop pulsing and the erase removes the third, the only one still pulsing. The
    // same `areas` is passed again, so the call must also clear what it held.
    calls[2].pulse = calls[3].pulse = -1;
    calls.erase(calls.begin() + 1);
    findPulseAreas(calls, areas);
    EXPECT_TRUE(areas.empty()) << "nothing pulses";
}

TEST(PulseAreas, TheirLookChangesWithWhatIsDrawnThereAlone) {
    const std::vector<DrawCall> rest{measuredCall(1, {0, 0, 400, 400}),
                                     measuredCall(2, {100, 100, 50, 50}, 0, 3),
                                     measuredCall(3, {300, 300, 20, 20})};
    // The pulsing image covers 100 to 150; the area reaches 2 pixels further on each side. The
    // third call, at 300, is well outside it.
    const std::vector<Rect> areas{{98, 98, 54, 54}};
    const uint64_t key = lookWithin(rest, areas, &rest[0]);

    struct Case {
        const char* what;
        void (*change)(std::vector<DrawCall>&);
        bool changes;
    };
    for (const Case& c : {
             // The step must not enter the key. The cache forgets its pixels when the key changes,
             // so a key that followed the step would never let a period's steps be kept together.
             Case{"another step", [](auto& v) { v[1].pulse = 9; }, false},
             Case{"a change elsewhere", [](auto& v) { v[2].look = 1; }, false},
             Case{"a move elsewhere", [](auto& v) { v[2].area.x = 350; }, false},
             Case{"the yard under it", [](auto& v) { v[0].look = 1; }, true},
             Case{"the pulsing image", [](auto& v) { v[1].look = 1; }, true},
             Case{"something moved in",
                  [](auto& v) {
                      // From 120 to 140, inside the area that runs from 98 to 152.
                      v[2].area = {120, 120, 20, 20};
                  },
                  true},
             Case{"a new drawing order", [](auto& v) { std::swap(v[0], v[1]); }, true},
         }) {
        std::vector<DrawCall> now = rest;
        c.change(now);
        EXPECT_EQ(lookWithin(now, areas, &now[0]) != key, c.changes) << c.what;
    }
}

TEST(PulseCache, KeepsEachStepForItsKeyWithinItsBound) {
    // A pixel takes 4 bytes. The numbers passed to find and keep are the area, the step and the
    // count of pixels.
    PulseCache cache(1000);  // bytes: 250 pixels
    cache.keepFor(7);
    EXPECT_TRUE(cache.find(0, 3, 10).empty());
    // keep() only gives the room; the caller fills it, and find() then returns those pixels. An
    // empty result means that nothing may be kept.
    auto room = cache.keep(0, 3, 10);
    ASSERT_EQ(room.size(), 10u);
    std::fill(room.begin(), room.end(), 0xFF00FF00u);
    const auto kept = cache.find(0, 3, 10);
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept[9], 0xFF00FF00u);
    EXPECT_TRUE(cache.find(0, 4, 10).empty()) << "another step";
    EXPECT_TRUE(cache.find(1, 3, 10).empty()) << "another area";
    EXPECT_TRUE(cache.find(0, 3, 12).empty()) << "another size";
    EXPECT_TRUE(cache.keep(0, kPulseSteps, 1).empty()) << "no such step";
    EXPECT_TRUE(cache.keep(1, -1, 1).empty());

    cache.keepFor(7);
    EXPECT_FALSE(cache.find(0, 3, 10).empty()) << "the same key keeps them";
    const size_t held = cache.bytes();
    cache.keepFor(8);
    EXPECT_TRUE(cache.find(0, 3, 10).empty()) << "a new key forgets them";
    EXPECT_FALSE(cache.keep(0, 3, 10).empty());
    EXPECT_EQ(cache.bytes(), held) << "kept again in the same room";

    // 240 pixels beside the 10 already held make 250, exactly the bound, so this fits and the next
    // 10 do not.
    EXPECT_FALSE(cache.keep(1, 0, 240).empty());
    EXPECT_TRUE(cache.keep(2, 0, 10).empty()) << "past the bound";
    cache.drop(1, 0);
    EXPECT_TRUE(cache.find(1, 0, 240).empty());
}

}  // namespace
}  // namespace platform
