// Textures shown on a widget go through one renderer texture of that widget: many
// frames of a GIF passing through it take one slot, each shows its own pixels, and a
// slot not drawn for a while is freed.
#include "platform/backends/sdl/internal/image_cache.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/backends/sdl/internal/lazy_libraries.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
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

// Two software renderers on surfaces of one size and format: SDL's way of drawing on
// one, ours on the other, then compared pixel by pixel.
struct SideBySide {
    explicit SideBySide(Uint32 format)
        : theirs(SDL_CreateRGBSurfaceWithFormat(0, 97, 83, 32, format)),
          ours(SDL_CreateRGBSurfaceWithFormat(0, 97, 83, 32, format)),
          theirRenderer(theirs ? SDL_CreateSoftwareRenderer(theirs) : nullptr),
          ourRenderer(ours ? SDL_CreateSoftwareRenderer(ours) : nullptr) {}
    ~SideBySide() {
        for (SDL_Renderer* r : {theirRenderer, ourRenderer})
            if (r) SDL_DestroyRenderer(r);
        for (SDL_Surface* s : {theirs, ours})
            if (s) SDL_FreeSurface(s);
    }
    bool ok() const { return theirRenderer && ourRenderer; }
    // Both surfaces filled with the same pattern.
    void fill() {
        for (SDL_Surface* s : {theirs, ours})
            for (int i = 0; i < s->w * s->h; ++i)
                static_cast<Uint32*>(s->pixels)[i] = 0xff000000u | (i * 2654435761u >> 8);
    }
    int differingPixels() const {
        int differ = 0;
        for (int i = 0; i < ours->w * ours->h; ++i)
            differ +=
                static_cast<Uint32*>(theirs->pixels)[i] != static_cast<Uint32*>(ours->pixels)[i];
        return differ;
    }
    SDL_Surface *theirs, *ours;
    SDL_Renderer *theirRenderer, *ourRenderer;
};

// A sized slot drawn with a plain copy gives exactly the pixels of SDL's own flipped,
// scaled copy of the texture: shrunk, enlarged and the same size, tinted and see-through,
// over a patterned background, at whole and at fractional positions, in sizes that grow
// past the room kept and shrink within it.
TEST(ImageCacheSized, APlainCopyOfTheSizedSlotMatchesSdlsFlippedScaledCopy) {
    SideBySide two(SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(two.ok()) << SDL_GetError();
    Files files(".");
    Log log;
    {
        ImageCache theirCache(two.theirRenderer, files, log), ourCache(two.ourRenderer, files, log);
        auto texture = std::make_shared<Texture>(23, 17);
        std::vector<Rgba> pixels(texture->pixelCount());
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11),
                         static_cast<uint8_t>(i * 5), static_cast<uint8_t>(i % 3 ? 255 : i)};
        texture->setPixels(pixels);
        texture->apply();
        struct Case {
            SDL_FRect at;
            SDL_Color tint;
        };
        const Case cases[] = {
            {{3, 4, 23, 17}, {255, 255, 255, 255}},
            {{10.6f, 7.3f, 61.8f, 40.2f}, {255, 255, 255, 255}},
            {{-5, 2, 40, 70}, {200, 120, 255, 160}},
            {{50.2f, 60.9f, 9.7f, 6.1f}, {255, 255, 255, 90}},
            {{20.5f, 9.5f, 37.9f, 52.4f}, {255, 255, 255, 255}},
            {{0, 0, 97, 83}, {90, 255, 30, 255}},
            {{30, 30, 23, 17}, {255, 255, 255, 255}},
        };
        int slot = 0;
        for (const Case& c : cases) {
            two.fill();
            SDL_Texture* t = theirCache.texture(&slot, texture);
            ASSERT_TRUE(t);
            SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(t, c.tint.a);
            SDL_RenderCopyExF(two.theirRenderer, t, nullptr, &c.at, 0, nullptr, SDL_FLIP_VERTICAL);
            SDL_RenderFlush(two.theirRenderer);
            const SDL_Rect at{static_cast<int>(c.at.x), static_cast<int>(c.at.y),
                              static_cast<int>(c.at.w), static_cast<int>(c.at.h)};
            const ImageCache::Sized* sized = ourCache.sizedTexture(&slot, texture, at.w, at.h);
            ASSERT_TRUE(sized);
            SDL_SetTextureColorMod(sized->texture, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetTextureAlphaMod(sized->texture, c.tint.a);
            SDL_RenderCopy(two.ourRenderer, sized->texture, &sized->part, &at);
            SDL_RenderFlush(two.ourRenderer);
            EXPECT_EQ(two.differingPixels(), 0)
                << "at " << c.at.x << "," << c.at.y << " " << c.at.w << "x" << c.at.h;
        }
    }
}

// The same for a picture: its sized copy drawn plainly gives the pixels of SDL's scaled
// copy of the picture, shrunk and enlarged, tinted, wholly inside the surface or not.
TEST(ImageCacheSized, APlainCopyOfTheSizedPictureMatchesSdlsScaledCopy) {
    std::string error;
    const ImageFunctions* img = imageLibrary(error);
    ASSERT_TRUE(img) << error;
    const std::string path = "/tmp/ludo-sized-picture-" + std::to_string(::getpid()) + ".png";
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 31, 19, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(picture);
    for (int i = 0; i < picture->w * picture->h; ++i)
        static_cast<Uint32*>(picture->pixels)[i] = i * 2246822519u ^ (i % 4 ? 0xff000000u : 0);
    ASSERT_EQ(img->SavePNG(picture, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(picture);
    SideBySide two(SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(two.ok()) << SDL_GetError();
    Files files("/");
    Log log;
    {
        ImageCache theirCache(two.theirRenderer, files, log), ourCache(two.ourRenderer, files, log);
        const SDL_FRect cases[] = {{3, 4, 31, 19},
                                   {10.6f, 7.3f, 61.8f, 40.2f},
                                   {-5, 2, 40, 70},
                                   {50.2f, 60.9f, 9.7f, 6.1f},
                                   {70.5f, 70.5f, 40, 30}};
        for (const SDL_FRect& at : cases) {
            two.fill();
            SDL_Texture* t = theirCache.picture(path);
            ASSERT_TRUE(t);
            SDL_SetTextureColorMod(t, 220, 180, 255);
            SDL_SetTextureAlphaMod(t, 200);
            SDL_RenderCopyExF(two.theirRenderer, t, nullptr, &at, 0, nullptr, SDL_FLIP_NONE);
            SDL_RenderFlush(two.theirRenderer);
            const SDL_Rect whole{static_cast<int>(at.x), static_cast<int>(at.y),
                                 static_cast<int>(at.w), static_cast<int>(at.h)};
            SDL_Texture* sized = ourCache.sizedPicture(path, whole.w, whole.h);
            ASSERT_TRUE(sized);
            SDL_SetTextureColorMod(sized, 220, 180, 255);
            SDL_SetTextureAlphaMod(sized, 200);
            SDL_RenderCopy(two.ourRenderer, sized, nullptr, &whole);
            SDL_RenderFlush(two.ourRenderer);
            EXPECT_EQ(two.differingPixels(), 0)
                << "at " << at.x << "," << at.y << " " << at.w << "x" << at.h;
        }
        EXPECT_EQ(ourCache.sizedPictureCount(), 4u) << "the picture's own size needs no copy";
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace platform::sdl
