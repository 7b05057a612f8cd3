// Frame textures made by decodeGifInto read exactly as the decoder's canvas, whether
// they keep palette indices or colours; the game's own emotes keep indices.
#include <gtest/gtest.h>

#include "emotes/emotes_and_radio.h"
#include "emotes/gif_playback.h"
#include "platform/core/files.h"
#include "platform/gif/gif_decoder.h"
#include "support/gif_test_writer.h"

namespace {

using platform::Rgba;

// Every frame's canvas as the decoder delivers it.
std::vector<std::vector<Rgba>> decoderFrames(const std::vector<uint8_t>& bytes) {
    std::vector<std::vector<Rgba>> out;
    platform::GifDecoder gif(bytes);
    while (gif.hasMoreData()) {
        if (gif.currentBlock() == platform::GifBlockKind::Image) {
            auto frame = gif.readImage();
            if (!frame.ok()) break;
            out.push_back(frame.canvas->rgba());
        } else if (!gif.skipBlock().ok()) {
            break;
        }
    }
    return out;
}

struct TextureCount {
    size_t frames = 0, indexed = 0;  // indexed: those keeping one byte per pixel
};

// Decodes `bytes` into textures, checks them against the decoder, and counts them.
TextureCount expectTexturesReadAsTheDecoder(const std::vector<uint8_t>& bytes,
                                            const std::string& name) {
    emotes::FrameList frames;
    emotes::DelayList delays;
    emotes::decodeGifInto(bytes, frames, delays);
    const auto expected = decoderFrames(bytes);
    EXPECT_EQ(frames.size(), expected.size()) << name;
    TextureCount count{frames.size(), 0};
    for (size_t k = 0; k < frames.size() && k < expected.size(); ++k) {
        EXPECT_EQ(frames[k]->pixels(), expected[k]) << name << " frame " << k;
        if (frames[k]->storedBytes() == frames[k]->pixelCount()) ++count.indexed;
    }
    return count;
}

TEST(FrameTextures, EveryEmoteOfTheGameKeepsOneBytePerPixel) {
    const platform::Files content(LUDO_CONTENT_ROOT_FOR_TESTS);
    const emotes::SceneController tables;
    for (const auto& path : tables.gifAdrresses) {
        auto file = content.readAll(path);
        ASSERT_TRUE(file.ok()) << file.error;
        const TextureCount count = expectTexturesReadAsTheDecoder(file.bytes, path);
        EXPECT_GE(count.frames, 8u) << path;
        EXPECT_EQ(count.indexed, count.frames) << path;
    }
}

TEST(FrameTextures, ACanvasThatTurnsToColoursMidwayGivesTexturesOfBothKinds) {
    gif_test::File file;
    file.width = 3;
    file.height = 2;
    file.globalPalette = {Rgba{255, 0, 0, 255}, Rgba{0, 255, 0, 255}};
    auto first = gif_test::solid(0, 0, 2, 2, 1);
    first.transparent = 0;
    file.frames.push_back(first);
    auto second = gif_test::solid(1, 1, 2, 1, 0);
    second.disposal = 3;
    file.frames.push_back(second);  // draws the first frame's clear value as a colour
    auto third = gif_test::solid(2, 0, 1, 2, 1);
    third.localPalette = {Rgba{0, 0, 255, 255}, Rgba{9, 9, 9, 255}};
    file.frames.push_back(third);
    const TextureCount count = expectTexturesReadAsTheDecoder(gif_test::write(file), "fixture");
    EXPECT_EQ(count.frames, 3u);
    EXPECT_EQ(count.indexed, 1u);
}

}  // namespace
