/*
 * Runs GifDecoder over GIF files built in memory and checks the blocks it walks, the canvases it
 * draws, the delays it reports and the wording of its errors. Many tests hand the written bytes to
 * decodeAll, which steps through the blocks until the data ends or a call fails, and then read
 * pixels of the collected canvases through at. Tests about single calls, limits or the state
 * between blocks drive a decoder themselves. Expected pixels are worked out by hand, taken from a
 * sequential twin of an interlaced frame, or computed by composeByModel, a second and simpler
 * composition.
 */
#include "platform/gif/gif_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "support/gif_test_writer.h"

namespace {

using platform::GifBlockKind;
using platform::GifDecoder;
using platform::Rgba;

// The colours differ from one another, and kClear is the only one with alpha 0, so a pixel nobody
// drew cannot pass for a drawn one. The order in kPalette gives the indices used throughout: 0
// red, 1 green, 2 blue, 3 yellow.
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kYellow{255, 255, 0, 255};
constexpr Rgba kCyan{0, 255, 255, 255};
const std::vector<Rgba> kPalette = {kRed, kGreen, kBlue, kYellow};

// What a player of the file gets: every frame's canvas and delay, in file order.
struct Decoded {
    std::vector<std::vector<Rgba>> frames;
    std::vector<float> delays;
    std::vector<GifBlockKind> blocks;
    std::vector<std::string> comments;
    int width = 0, height = 0;
    bool ok = false;
    std::string error;
};

// Stops at the first call that fails and keeps what was gathered before it, so a damaged file
// still yields its earlier frames along with the error. The two reading calls and skipBlock each
// move the decoder on, which is what ends the loop.
Decoded decodeAll(std::vector<uint8_t> bytes) {
    Decoded d;
    GifDecoder gif(std::move(bytes));
    d.width = gif.width();
    d.height = gif.height();
    while (gif.hasMoreData()) {
        // Recorded before the block is consumed, so after a failure the last entry is the block
        // that could not be read or skipped.
        d.blocks.push_back(gif.currentBlock());
        if (gif.currentBlock() == GifBlockKind::Image) {
            auto frame = gif.readImage();
            if (!frame.ok()) break;
            d.frames.push_back(frame.canvas->rgba());
            d.delays.push_back(frame.delaySeconds);
        } else if (gif.currentBlock() == GifBlockKind::Comment) {
            auto comment = gif.readComment();
            if (!comment.ok()) break;
            d.comments.push_back(comment.text);
        } else if (!gif.skipBlock().ok()) {
            break;
        }
    }
    // The loop ends on the end-of-file block without recording it, so it is added here, and only
    // for a file that was walked to its end.
    if (gif.ok()) d.blocks.push_back(gif.currentBlock());
    d.ok = gif.ok();
    d.error = gif.error();
    return d;
}

// Pixel (x, y) with y counted from the top of the picture; the canvas runs bottom to top.
Rgba at(const Decoded& d, size_t frame, int x, int y) {
    // On a canvas 4 wide and 3 high, (1, 2) is (3 - 1 - 2) * 4 + 1 = 1, in the first stored row.
    // Both at() calls check their bounds, so a missing frame throws instead of reading stray
    // memory.
    return d.frames.at(frame).at(static_cast<size_t>(d.height - 1 - y) * d.width + x);
}

gif_test::File screen(int width, int height) {
    gif_test::File f;
    f.width = width;
    f.height = height;
    f.globalPalette = kPalette;
    return f;
}

// Delays of 0 and 1 hundredths both play as 0.1 s; from 2 up the value is divided by 100, so 2 is
// faster than 1.
TEST(GifDelay, RuleForHundredths) {
    const struct {
        int hundredths;
        float seconds;
    } cases[] = {{0, 0.1f}, {1, 0.1f}, {2, 0.02f}, {5, 0.05f}, {10, 0.1f}, {150, 1.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(platform::gifDelaySeconds(c.hundredths), c.seconds) << c.hundredths;
}

TEST(GifDecoder, FramesAndDelaysInFileOrder) {
    auto file = screen(2, 2);
    for (int delay : {0, 1, 2, 5, 10}) {
        // The colour index follows from the delay, 0, 1, 2, 1, 2 for the five delays, which ties a
        // canvas to the frame it came from.
        auto frame = gif_test::solid(0, 0, 2, 2, static_cast<uint8_t>(delay % 4));
        frame.delay = delay;
        file.frames.push_back(frame);
    }
    auto bare = gif_test::solid(0, 0, 2, 2, 0);
    bare.withControl = false;
    bare.delay = 50;  // not written: a frame without control block plays 0.1 s
    file.frames.push_back(bare);

    const Decoded d = decodeAll(gif_test::write(file));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.width, 2);
    EXPECT_EQ(d.height, 2);
    ASSERT_EQ(d.frames.size(), 6u);
    const std::vector<float> expected = {0.1f, 0.1f, 0.02f, 0.05f, 0.1f, 0.1f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(d.delays[i], expected[i]) << i;
    // A canvas holds the whole 2 x 2 screen, whatever the frame.
    for (const auto& canvas : d.frames) EXPECT_EQ(canvas.size(), 4u);
    EXPECT_EQ(at(d, 3, 1, 1), kGreen);  // delay 5 drew index 1
}

TEST(GifDecoder, WalksEveryBlockKind) {
    auto file = screen(2, 1);
    file.looping = true;
    file.otherApplication = "OURAPP  1.0";
    file.comment = "made for the tests";
    file.plainText = true;
    auto frame = gif_test::solid(0, 0, 2, 1, 1);
    frame.localPalette = {kCyan, kYellow};
    file.frames.push_back(frame);
    // Having neither a control block nor a local palette, this frame shows that both are optional.
    auto second = gif_test::solid(0, 0, 2, 1, 2);
    second.withControl = false;
    file.frames.push_back(second);

    const Decoded d = decodeAll(gif_test::write(file));
    ASSERT_TRUE(d.ok) << d.error;
    using K = GifBlockKind;
    // The palette after the header is the global one; the one after the first image descriptor is
    // that frame's own. The second frame goes straight from descriptor to image, so a decoder that
    // reported absent blocks would fail here.
    const std::vector<K> expected = {K::Header,
                                     K::Palette,
                                     K::LoopingApplicationExtension,
                                     K::OtherApplicationExtension,
                                     K::Comment,
                                     K::PlainText,
                                     K::GraphicsControl,
                                     K::ImageDescriptor,
                                     K::Palette,
                                     K::Image,
                                     K::ImageDescriptor,
                                     K::Image,
                                     K::EndOfFile};
    EXPECT_EQ(d.blocks, expected);
    EXPECT_EQ(d.comments, std::vector<std::string>{"made for the tests"});
}

// The frame covers columns 1 and 2 of rows 1 and 2 on a 4 x 3 screen. Four different colours make
// a swapped row or column visible, which a solid frame would hide.
TEST(GifDecoder, SmallFrameAtAnOffsetOnATransparentScreen) {
    auto file = screen(4, 3);
    gif_test::Frame frame;
    frame.left = 1;
    frame.top = 1;
    frame.width = 2;
    frame.height = 2;
    frame.indices = {0, 1, 2, 3};  // top row red green, bottom row blue yellow
    file.frames.push_back(frame);

    const Decoded d = decodeAll(gif_test::write(file));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(at(d, 0, 1, 1), kRed);
    EXPECT_EQ(at(d, 0, 2, 1), kGreen);
    EXPECT_EQ(at(d, 0, 1, 2), kBlue);
    EXPECT_EQ(at(d, 0, 2, 2), kYellow);
    // Bottom to top: the first stored row is the picture's bottom row (blue, yellow).
    EXPECT_EQ(d.frames[0][1], kBlue);
    // Columns beside the frame and the row above it were drawn by no frame, so they keep the clear
    // colour the canvas starts with.
    for (int x : {0, 3}) EXPECT_EQ(at(d, 0, x, 1), kClear);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(d, 0, x, 0), kClear);
}

TEST(GifDecoder, FrameReachingPastTheScreenIsClipped) {
    auto file = screen(2, 2);
    file.frames.push_back(gif_test::solid(0, 0, 2, 2, 0));
    // Placed at (1, 1) and 3 x 3 in size, this covers coordinates 1 to 3, of which only (1, 1)
    // lies on the screen. The canvas must neither grow nor take the overhanging pixels into
    // another row.
    file.frames.push_back(gif_test::solid(1, 1, 3, 3, 2));
    const Decoded d = decodeAll(gif_test::write(file));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(at(d, 1, 0, 0), kRed);
    EXPECT_EQ(at(d, 1, 1, 1), kBlue);
    EXPECT_EQ(d.frames[1].size(), 4u);
}

TEST(GifDecoder, TransparentIndexKeepsWhatTheCanvasHeld) {
    auto file = screen(2, 1);
    file.frames.push_back(gif_test::solid(0, 0, 2, 1, 0));
    gif_test::Frame over;
    over.width = 2;
    over.indices = {3, 1};
    over.transparent = 3;
    file.frames.push_back(over);
    auto first = gif_test::solid(0, 0, 2, 1, 3);
    first.transparent = 3;
    // Inserting at the front moves the others back: the red frame becomes frame 1 and the mixed
    // one frame 2, which is why the checks below look at frames 0 and 2.
    file.frames.insert(file.frames.begin(), first);  // a wholly transparent first frame

    const Decoded d = decodeAll(gif_test::write(file));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(at(d, 0, 0, 0), kClear);
    // Index 3 is transparent here, so the red of the frame before shows through on the left while
    // index 1 draws green on the right.
    EXPECT_EQ(at(d, 2, 0, 0), kRed);
    EXPECT_EQ(at(d, 2, 1, 0), kGreen);
}

TEST(GifDecoder, DisposalOfThePreviousFrame) {
    // Blue screen; a green 1x1 at (1, 0) with the disposal under test; then a red 1x1 at
    // (0, 0) that leaves (1, 0) alone, so that pixel shows what the disposal left.
    const struct {
        // Disposals 0, 1 and the undefined 5 leave the frame's pixels, 2 clears its area, and 3
        // brings back the blue that was there before it was drawn.
        int disposal;
        Rgba left;
    } cases[] = {{0, kGreen}, {1, kGreen}, {2, kClear}, {3, kBlue}, {5, kGreen}};
    for (const auto& c : cases) {
        auto file = screen(2, 1);
        file.frames.push_back(gif_test::solid(0, 0, 2, 1, 2));
        auto middle = gif_test::solid(1, 0, 1, 1, 1);
        middle.disposal = c.disposal;
        file.frames.push_back(middle);
        file.frames.push_back(gif_test::solid(0, 0, 1, 1, 0));
        const Decoded d = decodeAll(gif_test::write(file));
        ASSERT_TRUE(d.ok) << d.error;
        ASSERT_EQ(d.frames.size(), 3u);
        // Disposal acts only when the next frame is drawn, so the middle frame itself shows green
        // in all five cases.
        EXPECT_EQ(at(d, 1, 1, 0), kGreen) << "disposal " << c.disposal;
        EXPECT_EQ(at(d, 2, 1, 0), c.left) << "disposal " << c.disposal;
        EXPECT_EQ(at(d, 2, 0, 0), kRed) << "disposal " << c.disposal;
    }
}

// With no earlier frame to go back to, the state to restore is the empty canvas. The second frame
// consists only of its transparent index, so it draws nothing and shows exactly what the disposal
// left.
TEST(GifDecoder, RestoreToPreviousOnTheFirstFrameGoesBackToTransparent) {
    auto file = screen(1, 1);
    auto first = gif_test::solid(0, 0, 1, 1, 0);
    first.disposal = 3;
    file.frames.push_back(first);
    auto second = gif_test::solid(0, 0, 1, 1, 3);
    second.transparent = 3;
    file.frames.push_back(second);
    const Decoded d = decodeAll(gif_test::write(file));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(at(d, 0, 0, 0), kRed);
    EXPECT_EQ(at(d, 1, 0, 0), kClear);
}

// The three frames use the same index 0, so a change of colour can only come from the palette. The
// last one shows that the global palette is in force again after a frame with its own.
TEST(GifDecoder, LocalPaletteAppliesToItsFrameOnly) {
    auto file = screen(1, 1);
    file.frames.push_back(gif_test::solid(0, 0, 1, 1, 0));
    auto local = gif_test::solid(0, 0, 1, 1, 0);
    local.localPalette = {kCyan, kYellow};
    file.frames.push_back(local);
    file.frames.push_back(gif_test::solid(0, 0, 1, 1, 0));
    const Decoded d = decodeAll(gif_test::write(file));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(at(d, 0, 0, 0), kRed);
    EXPECT_EQ(at(d, 1, 0, 0), kCyan);
    EXPECT_EQ(at(d, 2, 0, 0), kRed);
}

// Interlacing stores rows in four passes: with 11 rows the order is 0 8, then 4, then 2 6 10, then
// 1 3 5 7 9. Both forms must give the same canvas.
TEST(GifDecoder, InterlacedFrameMatchesTheSequentialOne) {
    std::vector<Rgba> colours;
    for (int i = 0; i < 16; ++i)
        colours.push_back(
            Rgba{static_cast<uint8_t>(i * 16), 0, static_cast<uint8_t>(255 - i), 255});
    // Every pass has rows, the last ones partly; the wide frame is decoded in several
    // parser calls whose rows cross from one pass to the next.
    const struct { int width, height; } sizes[] = {{2, 11}, {7000, 13}};
    for (const auto& size : sizes) {
        gif_test::Frame frame;
        frame.width = size.width;
        frame.height = size.height;
        // A row starts with the index of its own number, and both heights are below 16, so no two
        // rows are alike and a row put in the wrong place is noticed.
        for (int row = 0; row < size.height; ++row)
            for (int x = 0; x < size.width; ++x)
                frame.indices.push_back(static_cast<uint8_t>((row + x) % 16));
        gif_test::File file;
        file.width = size.width;
        file.height = size.height;
        file.globalPalette = colours;
        file.frames = {frame};
        const Decoded sequential = decodeAll(gif_test::write(file));
        // Only the flag changes; the indices stay in picture order in the File for both runs.
        file.frames[0].interlaced = true;
        const Decoded interlaced = decodeAll(gif_test::write(file));
        ASSERT_TRUE(sequential.ok && interlaced.ok) << interlaced.error;
        EXPECT_EQ(interlaced.frames, sequential.frames) << size.width;
        // Comparing the two decodes alone would let a mistake common to both pass, so columns 0
        // and 1 are also checked against the colours the indices were made from.
        for (int row = 0; row < size.height; ++row) {
            EXPECT_EQ(at(interlaced, 0, 0, row), colours[row % 16]) << row;
            EXPECT_EQ(at(sequential, 0, 1, row), colours[(row + 1) % 16]) << row;
        }
    }
}

// A colour table in a GIF has a power of two entries, so shorter palettes are filled up with black
// when written. An index inside the padding draws black; one beyond the written table draws
// nothing, and the red of the first frame remains.
TEST(GifDecoder, ColourIndexPastThePaletteLeavesThePixel) {
    gif_test::File file;
    file.width = 2;
    file.height = 1;
    file.globalPalette = {kRed, kGreen, kBlue};  // written as four entries, the last black
    file.frames.push_back(gif_test::solid(0, 0, 2, 1, 0));
    gif_test::Frame odd;
    odd.width = 2;
    odd.indices = {1, 3};
    odd.localPalette = {kGreen};  // two entries: index 3 is past it
    file.frames.push_back(odd);
    const Decoded d = decodeAll(gif_test::write(file));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(at(d, 1, 0, 0), Rgba({0, 0, 0, 255}));  // local entry 1 is the black padding
    EXPECT_EQ(at(d, 1, 1, 0), kRed);
}

TEST(GifDecoder, RejectsWhatIsNotAGif) {
    // Width and height are stored low byte first: 0, 0x40 is 0x4000 = 16384, and 0, 0, 5, 0 is 0 x
    // 5. The messages are only the beginnings of the expected errors.
    const struct {
        std::vector<uint8_t> bytes;
        std::string message;
    } cases[] = {
        {{}, "not a GIF file: it is empty"},
        {{0x89, 'P', 'N', 'G', 13, 10, 26, 10}, "not a GIF file: it does not start with \"GIF\""},
        {{'G', 'I'}, "not a GIF file: it does not start with \"GIF\""},
        {{'G', 'I', 'F', '8', '9', 'a', 1, 0}, "damaged GIF: header and logical screen descriptor"},
        {{'G', 'I', 'F', '8', '9', 'a', 0, 0, 5, 0, 0, 0, 0, ';'},
         "unsupported GIF: logical screen of 0 x 5"},
        {{'G', 'I', 'F', '8', '9', 'a', 0, 0x40, 0, 0x40, 0, 0, 0, ';'},
         "unsupported GIF: logical screen of 16384"},
    };
    for (const auto& c : cases) {
        GifDecoder gif(c.bytes);
        EXPECT_FALSE(gif.ok());
        EXPECT_FALSE(gif.hasMoreData());
        // rfind with position 0 can match only at the start, so this tests for a prefix and
        // returns 0 when it is there. The rest of the error may vary.
        EXPECT_EQ(gif.error().rfind(c.message, 0), 0u) << gif.error();
        // Calls on a decoder that failed in its constructor must report failure too, not touch a
        // file that was never opened.
        EXPECT_FALSE(gif.readImage().ok());
        EXPECT_FALSE(gif.skipBlock().ok());
    }
}

// A small file must not make its reader hold a screen-sized texture for each of many
// frames: past the limits the file is refused at once, before any frame is decoded.
TEST(GifDecoder, RefusesAFilePastItsLimitsBeforeDecodingAnyFrame) {
    struct Case {
        int width, height, frames;
        std::string message;  // empty: within the limits
    };
    // At four bytes a pixel a 1024 x 1024 frame takes 4 MiB, so 64 frames come to 256 MiB and pass
    // while 65 come to 260 MiB and do not. 16 frames of 2048 x 2048 also make 256 MiB, and one
    // more row than 2048 is refused even for a single frame. The pairs 1000 and 1001, 64 and 65
    // sit on either side of their limits.
    const Case cases[] = {
        {4096, 4096, 1, "unsupported GIF: logical screen of 4096 x 4096 pixels"},
        {2048, 2049, 1, "unsupported GIF: logical screen of 2048 x 2049 pixels"},
        {1, 1, 1001, "unsupported GIF: 1001 frames (at most 1000)"},
        {1024, 1024, 65, "unsupported GIF: 65 frames of 1024 x 1024 pixels decode to 260 MiB"},
        {1, 1, 1000, ""},
        {1024, 1024, 64, ""},
        {2048, 2048, 16, ""},
    };
    for (const Case& c : cases) {
        auto file = screen(c.width, c.height);
        // The frames are a single pixel each, so the file stays small however large its screen;
        // what counts towards the limit is the screen size.
        for (int i = 0; i < c.frames; ++i) file.frames.push_back(gif_test::solid(0, 0, 1, 1, 0));
        GifDecoder gif(gif_test::write(file));
        int images = 0;
        while (gif.hasMoreData()) {
            // Images are counted and skipped, not decoded, which keeps the large accepted cases
            // cheap. A count of 0 for a refused file shows that it was turned down before its
            // first image was reached.
            if (gif.currentBlock() == GifBlockKind::Image) ++images;
            if (!gif.skipBlock().ok()) break;
        }
        if (c.message.empty()) {
            EXPECT_TRUE(gif.ok()) << gif.error();
            EXPECT_EQ(images, c.frames);
        } else {
            EXPECT_EQ(gif.error().rfind(c.message, 0), 0u) << gif.error();
            EXPECT_EQ(images, 0) << c.message;
        }
    }
}

// The frame has no local palette, so once the global one is taken out its indices have no colours
// to refer to. Errors number frames from 1, unlike the index into d.frames.
TEST(GifDecoder, FrameWithoutAnyPaletteFails) {
    auto file = screen(1, 1);
    file.frames.push_back(gif_test::solid(0, 0, 1, 1, 0));
    const Decoded d = decodeAll(gif_test::withoutGlobalPalette(gif_test::write(file)));
    EXPECT_FALSE(d.ok);
    EXPECT_TRUE(d.frames.empty());
    EXPECT_EQ(d.error, "damaged GIF: frame 1 has neither a local nor a global palette");
}

// Three solid frames in red, green and blue with delays of 5, 10 and 15 hundredths, so each can be
// told from the others by colour and by delay. The comment block is written ahead of the frames,
// and the last byte is the trailer ';'.
std::vector<uint8_t> threeFrames() {
    auto file = screen(3, 2);
    for (uint8_t i = 0; i < 3; ++i) {
        auto frame = gif_test::solid(0, 0, 3, 2, i);
        frame.delay = 5 * (i + 1);
        file.frames.push_back(frame);
    }
    file.comment = "three";
    return gif_test::write(file);
}

TEST(GifDecoder, TruncatedFileKeepsEarlierFramesAndReportsTheCut) {
    const std::vector<uint8_t> whole = threeFrames();
    const Decoded full = decodeAll(whole);
    ASSERT_TRUE(full.ok) << full.error;
    ASSERT_EQ(full.frames.size(), 3u);
    // Tries every length from nothing to one byte short of the whole, so each block is cut at each
    // of its bytes. Even the longest cut, which lacks only the trailer, must be reported.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const Decoded d = decodeAll(std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
        EXPECT_FALSE(d.ok) << "cut at " << cut;
        EXPECT_FALSE(d.error.empty()) << "cut at " << cut;
        // An ASSERT, because the loop below uses the same index for full.frames.
        ASSERT_LE(d.frames.size(), full.frames.size());
        for (size_t i = 0; i < d.frames.size(); ++i) {
            EXPECT_EQ(d.frames[i], full.frames[i]) << "cut at " << cut;
            EXPECT_EQ(d.delays[i], full.delays[i]);
        }
        // The signature with its version takes 6 bytes and the logical screen descriptor 7.
        // Shorter cuts can fail with another message, as an empty file does, so the wording is
        // required only past them.
        if (cut > 13) {
            EXPECT_NE(d.error.find("the file ends too soon"), std::string::npos) << d.error;
        }
    }
}

// A file cut just after an image descriptor (with or without the LZW code size byte
// that follows it): the parser reports some of these errors without an error code.
TEST(GifDecoder, CutRightAfterAnImageDescriptorFails) {
    const std::vector<uint8_t> whole = threeFrames();
    std::vector<size_t> descriptors;
    // The search starts after the 13 header bytes and the global palette of 4 * 3 = 12 bytes. A
    // comma can also occur inside other data, so it counts only when a graphics control block, 8
    // bytes long and starting 0x21 0xf9, comes right before it. The descriptor itself is 10 bytes,
    // which makes i + 10 the code size byte.
    for (size_t i = 13 + 12; i + 10 < whole.size(); ++i)
        if (whole[i] == ',' && whole[i - 8] == 0x21 && whole[i - 7] == 0xf9)
            descriptors.push_back(i);
    // Any other count means the search met a stray match or missed a frame, and the cuts below
    // would fall in the wrong place.
    ASSERT_EQ(descriptors.size(), 3u);
    for (size_t extra : {10u, 11u}) {  // without, then with the code size byte
        // Index 1 is the second frame's descriptor: the first frame must still decode, and the
        // error must name frame 2.
        const size_t cut = descriptors[1] + extra;
        const Decoded d = decodeAll(std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
        EXPECT_FALSE(d.ok) << "cut at " << cut;
        EXPECT_EQ(d.frames.size(), 1u);
        EXPECT_NE(d.error.find("frame 2"), std::string::npos) << d.error;
        EXPECT_NE(d.error.find("ends too soon"), std::string::npos) << d.error;
    }
}

TEST(GifDecoder, MissingTrailerAfterTheLastFrameIsReportedAfterIt) {
    std::vector<uint8_t> bytes = threeFrames();
    bytes.pop_back();  // the ';'
    GifDecoder gif(bytes);
    int frames = 0;
    while (gif.hasMoreData()) {
        if (gif.currentBlock() == GifBlockKind::Image) {
            // The missing trailer must not spoil the read of the third frame. Its failure belongs
            // to the block after it, and shows up in gif.ok() once the loop has ended.
            EXPECT_TRUE(gif.readImage().ok());  // the frame itself is whole
            ++frames;
        } else {
            ASSERT_TRUE(gif.skipBlock().ok());
        }
    }
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(gif.ok());
    EXPECT_EQ(gif.error().rfind("damaged GIF: the block after frame 3", 0), 0u) << gif.error();
}

TEST(GifDecoder, DamagedBlockSaysWhatIsWrongAndWhere) {
    std::vector<uint8_t> bytes = threeFrames();
    size_t second = 0;
    // Finds the second graphics control block by its two leading bytes; the loop stops once second
    // is set. The last byte is ';' and not 0x21, so bytes[i + 1] is never read past the end.
    for (size_t i = 30, seen = 0; i < bytes.size() && !second; ++i)
        if (bytes[i] == 0x21 && bytes[i + 1] == 0xf9 && ++seen == 2) second = i;
    ASSERT_NE(second, 0u);
    bytes[second] = 'X';  // the second frame's control block no longer starts a block
    const Decoded d = decodeAll(bytes);
    EXPECT_EQ(d.frames.size(), 1u);
    // The reported position is the index plus one: a bad byte at index 60 reads as "at byte 61".
    EXPECT_EQ(d.error, "damaged GIF: the block after frame 1 (at byte " +
                           std::to_string(second + 1) + " of " + std::to_string(bytes.size()) +
                           "): a block starts with an unknown byte");
}

// A call that does not fit the current block returns an error but leaves the decoder usable: it is
// still ok, and skipping the header goes on to the palette. Closing twice is allowed, and calls
// after that fail with a message of their own.
TEST(GifDecoder, WrongCallsFailWithoutHarm) {
    GifDecoder gif(threeFrames());
    ASSERT_EQ(gif.currentBlock(), GifBlockKind::Header);
    EXPECT_EQ(gif.readImage().error, "read image: the decoder stands on the header");
    EXPECT_FALSE(gif.readComment().ok());
    EXPECT_TRUE(gif.ok());
    EXPECT_TRUE(gif.skipBlock().ok());
    EXPECT_EQ(gif.currentBlock(), GifBlockKind::Palette);
    gif.close();
    gif.close();
    EXPECT_FALSE(gif.hasMoreData());
    EXPECT_EQ(gif.skipBlock().error, "skip block: the GIF decoder is closed");
}

TEST(GifDecoder, DelayIsKnownBeforeTheImageAndKeptAfterIt) {
    GifDecoder gif(threeFrames());
    while (gif.currentBlock() != GifBlockKind::Image) ASSERT_TRUE(gif.skipBlock().ok());
    EXPECT_FLOAT_EQ(gif.frameDelay(), 0.05f);
    auto frame = gif.readImage();
    ASSERT_TRUE(frame.ok());
    EXPECT_FLOAT_EQ(frame.delaySeconds, 0.05f);
    EXPECT_FLOAT_EQ(gif.frameDelay(), 0.05f);
    // Reading the image moves the decoder on to the second frame's control block, yet the delay is
    // still the first frame's. It changes to 10 hundredths, 0.1 s, only when that block has been
    // passed.
    ASSERT_EQ(gif.currentBlock(), GifBlockKind::GraphicsControl);
    ASSERT_TRUE(gif.skipBlock().ok());
    EXPECT_FLOAT_EQ(gif.frameDelay(), 0.1f);
}

// A plain model of composition on an RGBA canvas, for the decoder to agree with.
std::vector<std::vector<Rgba>> composeByModel(const gif_test::File& file) {
    const int w = file.width, h = file.height;
    std::vector<Rgba> canvas(static_cast<size_t>(w) * h, kClear), saved;
    std::vector<std::vector<Rgba>> out;
    const gif_test::Frame* last = nullptr;
    // Tests the screen and the frame's rectangle together, so a frame that overhangs is clipped
    // both when it is drawn and when its area is disposed of.
    auto inScreen = [&](const gif_test::Frame& f, int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && x >= f.left && y >= f.top &&
               x < f.left + f.width && y < f.top + f.height;
    };
    auto pixel = [&](int x, int y) -> Rgba& {
        return canvas[static_cast<size_t>(h - 1 - y) * w + x];
    };
    for (const auto& f : file.frames) {
        if (last && (last->disposal == 2 || (last->disposal == 3 && !saved.empty())))
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (inScreen(*last, x, y))
                        pixel(x, y) = last->disposal == 2
                                          ? kClear
                                          : saved[static_cast<size_t>(h - 1 - y) * w + x];
        if (f.disposal == 3) saved = canvas;
        const auto& palette = f.localPalette.empty() ? file.globalPalette : f.localPalette;
        for (int row = 0; row < f.height; ++row)
            for (int col = 0; col < f.width; ++col) {
                const int index = f.indices[static_cast<size_t>(row) * f.width + col];
                // A frame without transparency has -1 here, which no index equals. The size test
                // leaves pixels alone for an index past the palette; the test below uses palettes
                // of four colours, which need no padding in the file, so both sides agree on where
                // the palette ends.
                if (index != f.transparent && index < static_cast<int>(palette.size()) &&
                    inScreen(f, f.left + col, f.top + row))
                    pixel(f.left + col, f.top + row) = palette[static_cast<size_t>(index)];
            }
        out.push_back(canvas);
        last = &f;
    }
    return out;
}

// Random sequences of frames that switch transparency, palettes and disposals, so that
// the canvas kept as indices meets every reason to turn to colours at every point.
TEST(GifDecoder, AgreesWithAPlainCompositionModel) {
    // The fixed seed gives the same files on every run, so a failure reported by round and frame
    // can be repeated. pick(n) yields 0 to n - 1 and needs n above 0.
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<Rgba> otherPalette = {kCyan, kYellow, kGreen, kBlue};
    for (int round = 0; round < 300; ++round) {
        auto file = screen(4 + pick(3), 3 + pick(3));
        const int frames = 1 + pick(6);
        for (int k = 0; k < frames; ++k) {
            gif_test::Frame f;
            // The corner is on the screen, so at least one pixel of the frame is visible. With a
            // screen 6 wide, left 5 and width 6 reach column 10, well past the edge.
            f.left = pick(file.width);
            f.top = pick(file.height);
            f.width = 1 + pick(file.width);  // may reach past the screen
            f.height = 1 + pick(file.height);
            for (int i = 0; i < f.width * f.height; ++i)
                f.indices.push_back(static_cast<uint8_t>(pick(4)));
            f.transparent = pick(3) == 0 ? -1 : pick(4);
            f.disposal = pick(4);
            // About one frame in five has its own palette, and half of those repeat the global
            // colours, so a local palette that changes nothing is met as well as one that does.
            if (pick(5) == 0) f.localPalette = pick(2) ? otherPalette : kPalette;
            file.frames.push_back(f);
        }
        const Decoded d = decodeAll(gif_test::write(file));
        ASSERT_TRUE(d.ok) << d.error;
        const auto expected = composeByModel(file);
        ASSERT_EQ(d.frames.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k)
            ASSERT_EQ(d.frames[k], expected[k]) << "round " << round << ", frame " << k;
    }
}

// Indices suffice while the frames share one palette and one index can stand for clear. The third
// frame has no transparent index and draws 3 as yellow, so 3 would need two meanings and the
// canvas turns to colours. The fourth uses only index 0, but the canvas does not turn back.
TEST(GifDecoder, OnePaletteKeepsTheCanvasAsIndicesUntilAFrameNeedsColours) {
    auto file = screen(2, 1);
    auto first = gif_test::solid(0, 0, 2, 1, 1);
    first.transparent = 3;  // 3 stands for clear from now on
    file.frames.push_back(first);
    auto same = gif_test::solid(0, 0, 1, 1, 2);
    same.transparent = 3;
    file.frames.push_back(same);
    file.frames.push_back(gif_test::solid(1, 0, 1, 1, 3));  // draws 3 as a colour
    file.frames.push_back(gif_test::solid(0, 0, 1, 1, 0));

    GifDecoder gif(gif_test::write(file));
    std::vector<bool> indexed;
    std::vector<std::vector<Rgba>> colours;
    while (gif.hasMoreData()) {
        if (gif.currentBlock() != GifBlockKind::Image) {
            ASSERT_TRUE(gif.skipBlock().ok()) << gif.error();
            continue;
        }
        auto frame = gif.readImage();
        ASSERT_TRUE(frame.ok()) << frame.error;
        indexed.push_back(frame.canvas->indexed());
        if (frame.canvas->indexed()) {
            // One index for each pixel of the 2 x 1 screen.
            EXPECT_EQ(frame.canvas->indices().size(), 2u);
        }
        colours.push_back(frame.canvas->rgba());
    }
    EXPECT_EQ(indexed, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(colours[1], (std::vector<Rgba>{kBlue, kGreen}));
    EXPECT_EQ(colours[2], (std::vector<Rgba>{kBlue, kYellow}));
    EXPECT_EQ(colours[3], (std::vector<Rgba>{kRed, kYellow}));
}

// Damaged files of every sort must fail cleanly or decode; never crash (run under ASan).
TEST(GifDecoder, CorruptedBytesNeverBreakTheDecoder) {
    // The file combines a looping extension, a comment, a restoring disposal, an interlaced frame
    // that overhangs the 5 x 4 screen and a local palette, so that damage can strike many paths of
    // the decoder.
    auto file = screen(5, 4);
    file.looping = true;
    file.comment = "fuzz";
    auto a = gif_test::solid(0, 0, 5, 4, 1);
    a.disposal = 3;
    auto b = gif_test::solid(2, 1, 4, 4, 2);
    b.interlaced = true;
    b.transparent = 0;
    b.disposal = 2;
    auto c = gif_test::solid(1, 1, 2, 2, 3);
    c.localPalette = kPalette;
    file.frames = {a, b, c};
    const std::vector<uint8_t> whole = gif_test::write(file);

    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = whole;
        // One to four bytes are overwritten with random values, and the seed is fixed so that a
        // failing round comes back.
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        // Every third round also cuts the file, to anything from empty to one byte short.
        if (round % 3 == 0) bytes.resize(random() % bytes.size());
        const Decoded d = decodeAll(bytes);
        EXPECT_TRUE(d.ok || !d.error.empty());
        // Damage may change the screen size in the header, so the canvas is measured against the
        // size the decoder reports, not against 5 x 4.
        for (const auto& canvas : d.frames)
            EXPECT_EQ(canvas.size(), static_cast<size_t>(d.width) * d.height);
    }
}

}  // namespace
