// Textures shown on a widget go through one renderer texture of that widget: many
// frames of a GIF passing through it take one slot, each shows its own pixels, and a
// slot not drawn for a while is freed.
#include "platform/backends/sdl/internal/image_cache.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

namespace platform::sdl {
namespace {

class ImageCacheTest : public ::testing::Test {
  protected:
    ImageCacheTest() : files_(".") {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        EXPECT_TRUE(renderer_) << SDL_GetError();
        cache_ = std::make_unique<ImageCache>(renderer_, files_, log_);
    }
    ~ImageCacheTest() override {
        cache_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    // A 4 x 4 texture of one colour.
    static std::shared_ptr<Texture> plain(Rgba colour) {
        auto t = std::make_shared<Texture>(4, 4);
        t->setPixels(std::vector<Rgba>(t->pixelCount(), colour));
        t->apply();
        return t;
    }
    // The colour the slot's texture paints over the whole surface.
    Rgba drawn(SDL_Texture* texture) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
        SDL_RenderFlush(renderer_);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(static_cast<const Uint32*>(surface_->pixels)[9], surface_->format, &r, &g, &b);
        return {r, g, b, 255};
    }

    Files files_;
    Log log_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<ImageCache> cache_;
};

TEST_F(ImageCacheTest, FramesPassingThroughAWidgetShareItsSlotAndShowTheirOwnPixels) {
    ASSERT_TRUE(renderer_);
    const int widget = 0, other = 0;
    std::vector<std::shared_ptr<Texture>> frames;
    for (int i = 0; i < 30; ++i)
        frames.push_back(plain({static_cast<uint8_t>(8 * i), 100, 0, 255}));
    SDL_Texture* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < frames.size(); ++i) {
            SDL_Texture* t = cache_->texture(&widget, frames[i]);
            ASSERT_TRUE(t);
            if (!first) first = t;
            EXPECT_EQ(t, first) << "one renderer texture for the widget";
            EXPECT_EQ(drawn(t).r, 8 * i) << "frame " << i;
            cache_->endFrame();
        }
    }
    // A new version of the texture shown is uploaded again.
    frames[3]->setPixels(std::vector<Rgba>(16, Rgba{0, 0, 250, 255}));
    frames[3]->apply();
    EXPECT_EQ(drawn(cache_->texture(&widget, frames[3])).b, 250);
    // Another widget showing the same frame has a slot of its own.
    EXPECT_NE(cache_->texture(&other, frames[3]), first);
    EXPECT_EQ(cache_->slotCount(), 2u);
    // Before its first upload a texture shows nothing and takes no slot.
    const int third = 0;
    EXPECT_EQ(cache_->texture(&third, std::make_shared<Texture>(4, 4)), nullptr);
    EXPECT_EQ(cache_->slotCount(), 2u);
}

TEST_F(ImageCacheTest, ASlotNotDrawnForAWhileIsFreedAndMadeAgainWhenDrawn) {
    ASSERT_TRUE(renderer_);
    const int shown = 0, hidden = 0;
    const auto red = plain({250, 0, 0, 255});
    cache_->texture(&hidden, red);
    for (uint64_t i = 0; i <= ImageCache::kIdleFrames; ++i) {
        cache_->texture(&shown, red);
        cache_->endFrame();
    }
    EXPECT_EQ(cache_->slotCount(), 1u);
    SDL_Texture* again = cache_->texture(&hidden, red);
    ASSERT_TRUE(again);
    EXPECT_EQ(drawn(again).r, 250);
    EXPECT_EQ(cache_->slotCount(), 2u);
}

}  // namespace
}  // namespace platform::sdl
