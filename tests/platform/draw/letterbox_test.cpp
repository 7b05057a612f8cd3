// The letterbox mapping between window pixels and design units.
#include "platform/draw/letterbox.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

struct FitCase {
    int w, h;
    float scale, offsetX, offsetY;
};

TEST(Letterbox, FitsTheDesignAreaAndCentresIt) {
    const FitCase cases[] = {
        {720, 1280, 1.0f, 0, 0},     // exact
        {360, 640, 0.5f, 0, 0},      // half size
        {1000, 1280, 1.0f, 140, 0},  // wide: bands left and right
        {720, 1600, 1.0f, 0, 160},   // tall: bands above and below
        {1920, 1080, 0.84375f, 656.25f, 0},
        {540, 1500, 0.75f, 0, 270},
    };
    for (const auto& c : cases) {
        const Letterbox box = Letterbox::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetX, c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.offsetY, c.offsetY) << c.w << "x" << c.h;
    }
}

struct PointCase {
    int w, h;
    float px, py;
    bool inside;
    float x, y;  // design point when inside
};

TEST(Letterbox, MapsPixelsToDesignUnitsAndDropsTheMargins) {
    const PointCase cases[] = {
        {720, 1280, 0.5f, 0.5f, true, 0.5f, 0.5f},
        {720, 1280, 360, 640, true, 360, 640},
        {720, 1280, 720, 640, false, 0, 0},    // just past the right edge
        {360, 640, 180, 320, true, 360, 640},  // half size: centre
        {360, 640, 10, 630, true, 20, 1260},
        {1000, 1280, 100, 640, false, 0, 0},     // left band
        {1000, 1280, 860.5f, 640, false, 0, 0},  // right band
        {1000, 1280, 140, 0, true, 0, 0},        // first design column
        {720, 1600, 360, 100, false, 0, 0},      // top band
        {720, 1600, 360, 1500, false, 0, 0},     // bottom band
        {720, 1600, 360, 800, true, 360, 640},
        {1920, 1080, 960, 540, true, 360, 640},
        {0, 0, 0, 0, false, 0, 0},  // a window without size
    };
    for (const auto& c : cases) {
        const auto at = Letterbox::fit(c.w, c.h).toDesign(c.px, c.py);
        ASSERT_EQ(at.has_value(), c.inside) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
        if (c.inside) {
            EXPECT_NEAR(at->x, c.x, 1e-3) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
            EXPECT_NEAR(at->y, c.y, 1e-3) << c.w << "x" << c.h << " at " << c.px << "," << c.py;
        }
    }
}

TEST(Letterbox, DesignToPixelsAndBackIsTheSamePoint) {
    for (auto [w, h] : {std::pair{450, 900}, {1280, 1024}, {333, 777}}) {
        const Letterbox box = Letterbox::fit(w, h);
        for (Vec2 p : {Vec2{0, 0}, Vec2{360, 640}, Vec2{719, 1279}, Vec2{12.5f, 1000}}) {
            const Vec2 px = box.toPixels(p);
            const auto back = box.toDesign(px.x, px.y);
            ASSERT_TRUE(back) << w << "x" << h;
            EXPECT_NEAR(back->x, p.x, 1e-2);
            EXPECT_NEAR(back->y, p.y, 1e-2);
        }
    }
}

}  // namespace
}  // namespace platform::sdl
