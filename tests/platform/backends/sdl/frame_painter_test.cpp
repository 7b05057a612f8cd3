// The frame painter on a software renderer that keeps its pixels: a frame whose first
// widget paints the whole design area opaquely needs no clearing, and any other frame,
// whole or redrawn in part, still starts from the backdrop where its widgets leave gaps;
// the letterbox margins show the scene's background.
#include "platform/backends/sdl/internal/frame_painter.h"
#include "platform/engine/engine_types.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/reflect/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace platform::sdl {
namespace {

constexpr Rgba kRed{200, 30, 30, 255};

class FramePainterTest : public ::testing::Test {
  protected:
    FramePainterTest() {
        registerPlatformTypes(types_);
        engine_ = std::make_unique<Engine>(types_, nullptr, ".");
        useSurface(720, 1280);

        GameObject& o = engine_->graph().createObject("Background");
        o.setPosition({360, 640, 0});
        o.setSize({720, 1280});
        object_ = &o;
        background_ = &o.addComponent<Image>();
        background_->color = kRed;
    }
    ~FramePainterTest() override { dropSurface(); }

    // Paints on a surface of this size from now on (with margins when its shape is not
    // the design area's).
    void useSurface(int width, int height) {
        dropSurface();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        EXPECT_TRUE(renderer_) << SDL_GetError();
        if (!renderer_) return;
        canvas_ = std::make_unique<SdlCanvas>(renderer_, engine_->files(), engine_->log());
        canvas_->drawShapesInto([this] { return surface_; });
        painter_ = std::make_unique<FramePainter>(*canvas_, recorder_, true);
    }
    void dropSurface() {
        painter_.reset();
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = nullptr;
    }

    void paint(bool whole) {
        recorder_.begin();
        engine_->draw(recorder_);
        painter_->paint(whole);
    }
    Rgba at(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface_->format, &r, &g, &b, &a);
        return {r, g, b, 255};
    }

    TypeRegistry types_;
    std::unique_ptr<Engine> engine_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    FrameRecorder recorder_;
    std::unique_ptr<FramePainter> painter_;
    GameObject* object_ = nullptr;
    Image* background_ = nullptr;
};

int mix(int over, int under, int alpha) {
    return (over * alpha + under * (255 - alpha) + 127) / 255;
}

TEST_F(FramePainterTest, OnlyAFirstWidgetThatHidesAllOfTheDesignAreaSavesTheClear) {
    struct Case {
        const char* what;
        Vec2 size;
        Rgba colour;
        bool whole;
        Rgba expectedAtBottom;  // what the second frame shows near the bottom edge
    };
    const Rgba blue{0, 0, 250, 128};
    const Rgba overBackdrop{static_cast<uint8_t>(mix(0, kBackdropColour.r, 128)),
                            static_cast<uint8_t>(mix(0, kBackdropColour.g, 128)),
                            static_cast<uint8_t>(mix(250, kBackdropColour.b, 128)), 255};
    for (const Case& c :
         {Case{"opaque, whole", {720, 1280}, {20, 160, 60, 255}, true, {20, 160, 60, 255}},
          Case{"shrunk, whole", {720, 640}, kRed, true, kBackdropColour},
          Case{"shrunk, in part", {720, 640}, kRed, false, kBackdropColour},
          Case{"see-through, whole", {720, 1280}, blue, true, overBackdrop},
          Case{"see-through, in part", {720, 1280}, blue, false, overBackdrop}}) {
        SCOPED_TRACE(c.what);
        GameObject& o = *object_;
        o.setSize({720, 1280});
        background_->color = kRed;
        paint(true);
        EXPECT_EQ(at(360, 1270), kRed);

        o.setSize(c.size);
        background_->color = c.colour;
        paint(c.whole);
        const Rgba bottom = at(360, 1270);
        EXPECT_NEAR(bottom.r, c.expectedAtBottom.r, 1);
        EXPECT_NEAR(bottom.g, c.expectedAtBottom.g, 1);
        EXPECT_NEAR(bottom.b, c.expectedAtBottom.b, 1);
    }
}

// A widget wholly in a letterbox margin is never drawn there, also when a frame redraws
// only where it changed: the area to redraw then lies outside the design area, and
// clipping to nothing must draw nothing rather than everything.
TEST_F(FramePainterTest, AChangeWhollyInAMarginDrawsNothingThere) {
    useSurface(1000, 1280);  // margins of 140 pixels left and right
    ASSERT_TRUE(painter_);
    GameObject& outside = engine_->graph().createObject("Outside");
    outside.setPosition({-70, 640, 0});
    outside.setSize({60, 60});
    auto& image = outside.addComponent<Image>();
    image.shape = "roundrect";
    image.color = {30, 200, 60, 255};
    paint(true);
    EXPECT_EQ(at(70, 640), kRed) << "the margin shows the background, not the widget";
    EXPECT_EQ(at(500, 640), kRed);

    image.color = {240, 220, 20, 255};
    const long long partBefore = painter_->partialFrames();
    paint(false);
    EXPECT_EQ(painter_->partialFrames(), partBefore + 1);
    EXPECT_EQ(at(70, 640), kRed);
    EXPECT_EQ(at(500, 640), kRed);
}

// On a tall phone's screen the bands above and below the design area show the scene's
// own background, and follow it when it changes; a first widget that is no plain opaque
// background of the whole area leaves them the margin colour.
TEST_F(FramePainterTest, TheMarginsShowTheScenesBackground) {
    useSurface(780, 1688);  // 390 x 844 at two pixels a point: bands of 151 pixels
    ASSERT_TRUE(painter_);
    paint(true);
    EXPECT_EQ(at(390, 20), kRed);
    EXPECT_EQ(at(390, 1670), kRed);
    const Rgba green{20, 160, 60, 255};
    background_->color = green;
    const long long wholeBefore = painter_->wholeFrames();
    paint(false);
    EXPECT_EQ(painter_->wholeFrames(), wholeBefore + 1) << "a new background repaints the bands";
    EXPECT_EQ(at(390, 20), green);
    EXPECT_EQ(at(390, 1670), green);
    // A dialog's backdrop over the whole area dims the bands with it.
    GameObject& veil = engine_->graph().createObject("Backdrop");
    veil.setPosition({360, 640, 0});
    veil.setSize({720, 1280});
    veil.addComponent<Image>().color = {0, 0, 0, 128};
    paint(false);
    const Rgba dimmed = at(390, 20);
    EXPECT_NEAR(dimmed.g, mix(0, green.g, 128), 1);
    EXPECT_EQ(at(390, 1670), dimmed);
    EXPECT_EQ(at(390, 844), dimmed) << "the bands as dim as the design area";
    engine_->graph().destroy(veil);
    paint(true);
    object_->setSize({720, 640});  // no longer the whole design area
    paint(true);
    EXPECT_EQ(at(390, 20), kMarginColour);
}

TEST_F(FramePainterTest, PicturesUnderAVeilStayUnderItWhenRepaintedInPart) {
    auto add = [&](const char* name, Vec2 at, Vec2 size, Rgba colour) -> Image& {
        GameObject& o = engine_->graph().createObject(name);
        o.setPosition({at.x, at.y, 0});
        o.setSize(size);
        Image& image = o.addComponent<Image>();
        image.color = colour;
        return image;
    };
    auto texture = std::make_shared<Texture>(2, 2);
    texture->setPixels(std::vector<Rgba>(4, Rgba{255, 255, 255, 255}));
    texture->apply();
    add("gif", {200, 300}, {72, 72}, {255, 255, 255, 255}).texture = texture;
    add("veil", {360, 640}, {720, 1280}, {0, 0, 0, 0xB3});
    const int dimmed = mix(0, 255, 0xB3);
    for (bool whole : {true, false, false}) {
        paint(whole);
        SDL_RenderFlush(renderer_);
        EXPECT_NEAR(at(200, 300).r, dimmed, 2) << (whole ? "whole" : "in part");
        texture->setPixels(std::vector<Rgba>(4, Rgba{250, 250, 250, 255}));  // a GIF's next frame
        texture->apply();
    }
}

}  // namespace
}  // namespace platform::sdl
