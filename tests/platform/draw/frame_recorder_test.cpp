// Recording a frame's drawing and finding what changed since the last one, so the
// desktop redraws only there (or not at all).
#include "platform/draw/frame_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/ui_widgets.h"

namespace platform::sdl {
namespace {

// The whole window, 720 by 1280 pixels; changedAreas measures changes against it.
const Rect kScreen{0, 0, 720, 1280};

// Records one frame of the given images (areas set to their rectangles, as pixels).
std::vector<DrawCall> frame(FrameRecorder& r, const std::vector<std::pair<Image*, Rect>>& images,
                            double time = 0) {
    // The recorder is used again for every frame, so the calls are returned as a copy that the
    // next begin() leaves alone. The time is set before the images are drawn because their pulse
    // steps come from it.
    r.begin();
    r.time = time;
    for (auto& [img, rect] : images) r.drawImage(*img, rect);
    for (DrawCall& c : r.calls()) c.area = c.rect;
    return r.calls();
}

TEST(FrameRecorder, AFrameLikeTheLastOneNeedsNoDrawing) {
    Image a, b;
    FrameRecorder r;
    const auto first = frame(r, {{&a, {0, 0, 100, 100}}, {&b, {200, 200, 50, 50}}});
    const auto second = frame(r, {{&a, {0, 0, 100, 100}}, {&b, {200, 200, 50, 50}}});
    auto areas = changedAreas(first, second, kScreen);
    // The result has two kinds of emptiness: no value means that everything must be redrawn, a
    // value holding an empty list means that nothing must.
    ASSERT_TRUE(areas);
    EXPECT_TRUE(areas->empty());
}

TEST(FrameRecorder, AChangedLookOrPlaceRedrawsTheOldAndNewAreas) {
    Image a, b;
    FrameRecorder r;
    const auto first = frame(r, {{&a, {0, 0, 100, 100}}, {&b, {200, 200, 50, 50}}});
    // Only the widget changes, not its place. The first frame is still told apart because its
    // calls hold the look as it was when they were recorded.
    b.color = {255, 0, 0, 255};
    const auto recoloured = frame(r, {{&a, {0, 0, 100, 100}}, {&b, {200, 200, 50, 50}}});
    auto areas = changedAreas(first, recoloured, kScreen);
    ASSERT_TRUE(areas);
    // The old and the new area are the same rectangle here, so they give one area and not two.
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_FLOAT_EQ((*areas)[0].x, 200);
    EXPECT_FLOAT_EQ((*areas)[0].w, 50);

    const auto moved = frame(r, {{&a, {0, 0, 100, 100}}, {&b, {400, 200, 50, 50}}});
    areas = changedAreas(recoloured, moved, kScreen);
    ASSERT_TRUE(areas);
    EXPECT_EQ(areas->size(), 2u) << "where it was and where it is, apart";
}

TEST(FrameRecorder, AppearingAndVanishingWidgetsAndPulsesCount) {
    Image a, b, ring;
    ring.pulse = true;
    FrameRecorder r;
    const auto both = frame(r, {{&a, {0, 0, 100, 100}}, {&b, {300, 300, 50, 50}}});
    const auto onlyA = frame(r, {{&a, {0, 0, 100, 100}}});
    auto areas = changedAreas(both, onlyA, kScreen);
    ASSERT_TRUE(areas);
    // The vanished image has no call in the second frame, so its area comes from the first: what
    // lay under it has to be painted again.
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_FLOAT_EQ((*areas)[0].x, 300);

    // A pulse's step is carried beside the look: its areas are painted apart.
    const auto pulsing = frame(r, {{&ring, {10, 10, 20, 20}}, {&a, {0, 0, 100, 100}}}, 0.0);
    const auto later = frame(r, {{&ring, {10, 10, 20, 20}}, {&a, {0, 0, 100, 100}}}, 0.1);
    EXPECT_EQ(pulsing[0].pulse, 0);
    // Steps run at thirty a second, so 0.1 s is step 3.
    EXPECT_EQ(later[0].pulse, 3);
    EXPECT_EQ(later[1].pulse, -1) << "no pulse";
    areas = changedAreas(pulsing, later, kScreen);
    ASSERT_TRUE(areas);
    EXPECT_TRUE(areas->empty()) << "a pulse's step alone changes no look";
}

TEST(FrameRecorder, AHollowFrameChangesOnlyAlongItsEdgeAndBigOrReorderedChangesRedrawAll) {
    Image frameImage, under;
    FrameRecorder r;
    // The frame changes colour and reaches `grow` pixels further out on every side.
    auto record = [&](Rgba colour, float grow = 0) {
        r.begin();
        r.drawImage(under, {100, 100, 100, 100});
        frameImage.outline = colour;
        r.drawImage(frameImage, {0, 0, 300, 300});
        // The calls are in drawing order: 0 is the image underneath, 1 the frame. A hollow of 10
        // says that the frame paints only a band 10 pixels wide along the edge of its area.
        r.calls()[0].area = r.calls()[0].rect;
        r.calls()[1].area = {-grow, -grow, 300 + 2 * grow, 300 + 2 * grow};
        r.calls()[1].hollow = 10;
        return r.calls();
    };
    for (const float grow : {0.0f, 3.0f}) {
        // With grow 3 the old area runs from 0 to 300 and the new one from -3 to 303. On the left
        // the old band covers 0 to 10 and the new one -3 to 7; together they make one side from -3
        // to 10, 13 pixels thick, which is the 10 + grow allowed below.
        const auto first = record({0, 0, 0, 255}), second = record({9, 9, 9, 255}, grow);
        auto areas = changedAreas(first, second, kScreen);
        ASSERT_TRUE(areas);
        EXPECT_EQ(areas->size(), 4u) << "four sides, grown by " << grow;
        for (const Rect& a : *areas) {
            // The image underneath lies from 100 to 200, well inside the bands. A side that
            // touched it would mean that the frame was treated as a filled box.
            EXPECT_FALSE(overlaps(a, {100, 100, 100, 100})) << "the middle stays";
            EXPECT_LE(std::min(a.w, a.h), 10 + grow) << "a thin side";
        }
        // Together the sides hold both bands: each corner and each edge's middle.
        for (const Vec2 p : {Vec2{-grow + 0.5f, -grow + 0.5f}, Vec2{150, 9.5f}, Vec2{299.5f, 150},
                             Vec2{150, 299.5f + grow}, Vec2{0.5f, 150}})
            EXPECT_TRUE(std::any_of(areas->begin(), areas->end(),
                                    [&](const Rect& a) { return a.contains(p); }))
                << p.x << ", " << p.y;
    }

    Image big;
    const auto small = frame(r, {{&big, {0, 0, 10, 10}}});
    // 1000 of the 1280 rows at full width is about 78% of the screen.
    const auto huge = frame(r, {{&big, {0, 0, 720, 1000}}});
    EXPECT_FALSE(changedAreas(small, huge, kScreen)) << "most of the screen: draw it all";

    Image a, b;
    // The two images do not overlap, so swapping them alters no pixel, yet a changed order is
    // still answered with a full redraw.
    const auto ab = frame(r, {{&a, {0, 0, 10, 10}}, {&b, {50, 50, 10, 10}}});
    const auto ba = frame(r, {{&b, {50, 50, 10, 10}}, {&a, {0, 0, 10, 10}}});
    EXPECT_FALSE(changedAreas(ab, ba, kScreen)) << "a new drawing order: draw it all";
}

}  // namespace
}  // namespace platform::sdl
