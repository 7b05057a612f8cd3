// The real match scene drawn as the desktop draws it (frame recorder, frame painter and
// the canvas on a software renderer) allocates nothing from one frame to the next, at
// rest and while the picker's eight emotes play: calls into the C allocator on any
// thread (SDL's own included), counted frame by frame after a few seconds in which caches
// fill; timed and repeating calls run meanwhile.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emotes_scene_fixture.h"
#include "platform/backends/sdl/internal/frame_painter.h"
#include "platform/backends/sdl/internal/sdl_canvas.h"
#include "platform/draw/frame_recorder.h"
#include "platform/draw/shape_painter.h"
#include "support/counting_allocations.h"

namespace {

using platform::sdl::FramePainter;
using platform::sdl::SdlCanvas;

class FrameAllocations : public emote_scenario::SceneTest {
  protected:
    // A four-player match started from the menu: red's yard breathes, waiting for a roll.
    FrameAllocations() : SceneTest("Main Menu") {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        EXPECT_TRUE(renderer_) << SDL_GetError();
        if (!renderer_) return;
        canvas_ = std::make_unique<SdlCanvas>(renderer_, engine->files(), engine->log());
        canvas_->drawShapesInto([this] { return surface_; });
        painter_ = std::make_unique<FramePainter>(*canvas_, recorder_, true);
        engine->setCanvas(&recorder_);
        engine->setAfterDraw([this] { painter_->paint(false); });
        clickOn("4 Players");
        paintedFrames(30);
    }
    ~FrameAllocations() override {
        engine->setAfterDraw({});
        engine->setCanvas(nullptr);
        painter_.reset();
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    void clickOn(const std::string& name) {
        const auto p = object(name).position();
        engine->input().queueClick({p.x, p.y});
        paintedFrames(1);
    }
    void paintedFrames(int n) {
        for (int i = 0; i < n; ++i) {
            recorder_.begin();
            frame();
        }
    }
    // How many of `n` frames allocate, after the counter has shown that it counts.
    int allocatingFramesIn(int n) {
        EXPECT_EQ(alloc_test::allocationsIn(alloc_test::allocateOnce), 1);
        int allocating = 0;
        for (int i = 0; i < n; ++i)
            allocating += alloc_test::allocationsIn([&] { paintedFrames(1); }) > 0;
        return allocating;
    }

    // How many pixels of the frame on the surface change when it is painted again whole.
    int pixelsAWholeFrameChanges() {
        const auto* pixels = static_cast<const uint32_t*>(surface_->pixels);
        const std::vector<uint32_t> before(pixels, pixels + surface_->h * surface_->pitch / 4);
        painter_->paint(true);
        int differ = 0;
        for (size_t i = 0; i < before.size(); ++i) differ += before[i] != pixels[i];
        return differ;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    platform::FrameRecorder recorder_;
    std::unique_ptr<FramePainter> painter_;
};

TEST_F(FrameAllocations, AMatchAtRestAllocatesNothingPerFrame) {
    ASSERT_TRUE(painter_);
    paintedFrames(150);
    EXPECT_EQ(allocatingFramesIn(900), 0);
    EXPECT_GT(painter_->wholeFrames(), 0);
}

TEST_F(FrameAllocations, PlayingEmotesAllocateNothingPerFrame) {
    ASSERT_TRUE(painter_);
    clickOn("Emote Button");
    paintedFrames(150);  // every emote has gone round once: each has its texture
    ASSERT_TRUE(object("Emote Picker").shown());
    const long long drawnBefore = painter_->partialFrames() + painter_->wholeFrames();
    EXPECT_EQ(allocatingFramesIn(300), 0);
    // The emotes moved, so frames were drawn, not skipped.
    EXPECT_GE(painter_->partialFrames() + painter_->wholeFrames() - drawnBefore, 250);
}

// Drawing only what changed gives the picture that drawing everything gives: after
// many frames drawn in part (a breathing frame, emotes playing), the same frame drawn
// whole changes no pixel.
TEST_F(FrameAllocations, FramesDrawnInPartLookLikeFramesDrawnWhole) {
    ASSERT_TRUE(painter_);
    clickOn("Emote Button");
    for (int round = 0; round < 4; ++round) {
        paintedFrames(37);
        ASSERT_GT(painter_->partialFrames(), 0);
        EXPECT_EQ(pixelsAWholeFrameChanges(), 0) << "round " << round;
    }
}

// At rest the breathing frame around red's yard and its turn badge are copied back from
// the pixels kept for each step of the pulse, and look as drawn: every step of a period,
// then drawn whole, changes no pixel. Only the pulse's areas are painted. When what lies
// under the frame changes (the offer of the rules over its lower side closes), the kept
// pixels are forgotten and the frame looks as drawn again.
TEST_F(FrameAllocations, APulseAtRestIsCopiedBackAndLooksAsDrawn) {
    ASSERT_TRUE(painter_);
    auto aPeriodLooksDrawn = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int step = 0; step < platform::kPulseSteps; ++step) {
            paintedFrames(1);
            const auto* painted = painter_->paintedAreas();
            ASSERT_TRUE(painted) << "drawn in part";
            float size = 0;
            for (const platform::Rect& a : *painted) size += a.w * a.h;
            EXPECT_LT(size, 0.1f * surface_->w * surface_->h) << "the pulse's bands, " << step;
            EXPECT_EQ(pixelsAWholeFrameChanges(), 0) << "step " << step;
        }
    };
    paintedFrames(platform::kPulseSteps + 4);  // one period: every step kept
    const long long keptBefore = painter_->keptPulseAreas();
    aPeriodLooksDrawn("at rest");
    // The frame's four sides and the badge, every step.
    EXPECT_GE(painter_->keptPulseAreas() - keptBefore, 5 * platform::kPulseSteps);
    EXPECT_GT(painter_->pulseCache().bytes(), 0u);
    EXPECT_LE(painter_->pulseCache().bytes(), platform::PulseCache::kDefaultMostBytes);

    ASSERT_TRUE(object("Rules Offer").shown());
    clickOn("Rules Offer Not Now");
    paintedFrames(1);
    ASSERT_FALSE(object("Rules Offer").shown());
    aPeriodLooksDrawn("the offer closed");
    aPeriodLooksDrawn("at rest again");
}

}  // namespace
