// The desktop canvas, drawn offscreen with the software renderer and read back: every
// shape kind, textures, pictures, labels, pulsing and the size of the capture.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/backends/sdl/internal/png_file.h"
#include "platform/backends/sdl/offscreen_capture.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_types.h"
#include "platform/reflect/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Alpha is left out of the comparison, and a channel may differ by exactly `tolerance`: 77 against
// 71 passes, 77 against 70 fails.
bool near(Rgba a, Rgba b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string show(Rgba c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Also the colour of the fixture's Background image, so a pixel near it means that nothing else
// was drawn there.
constexpr Rgba kWhite{255, 255, 255, 255};

// Each test builds a scene through object() and image(), then draws it with capture() and checks
// single pixels. Nothing is drawn before capture(), so fields may still be set on the returned
// components until then.
class CanvasTest : public ::testing::Test {
  protected:
    // The process id keeps test processes that run side by side out of each other's folder. The
    // engine gets the same folder, which is why a test can write a picture there and name it by
    // its bare file name.
    CanvasTest() : dir_(fs::temp_directory_path() / ("ludo-canvas-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
        registerPlatformTypes(types_);
        engine_ = std::make_unique<Engine>(types_, nullptr, dir_.string());
        // Covers the whole 720 x 1280 design area. It is created before a test adds its objects,
        // so they lie over it.
        image("Background", {360, 640}, {720, 1280}, "rect", kWhite);
    }
    // The captures were made from the engine, so they go before it does, and the folder goes last,
    // when nothing is left that could use it.
    ~CanvasTest() override {
        captures_.clear();
        engine_.reset();
        fs::remove_all(dir_);
    }

    // `centre` is the middle of the box, not its corner: centre (90, 90) with size 100 x 100
    // covers 40 to 140 on both axes.
    GameObject& object(const std::string& name, Vec2 centre, Vec2 size) {
        GameObject& o = engine_->graph().createObject(name);
        o.setPosition({centre.x, centre.y, 0});
        o.setSize(size);
        return o;
    }
    Image& image(const std::string& name, Vec2 centre, Vec2 size, const std::string& shape,
                 Rgba colour) {
        Image& img = object(name, centre, size).addComponent<Image>();
        img.shape = shape;
        img.color = colour;
        return img;
    }
    // Draws the engine now; one capture (and so one set of caches) per size.
    sdl::PixelImage capture(int width = 720, int height = 1280) {
        std::string error;
        auto& cap = captures_[{width, height}];
        // The lookup leaves an empty entry for a new size, which is filled here. Later calls with
        // that size reuse the capture, so tests that call capture() twice also exercise what it
        // keeps between frames. After a failure the entry stays empty and the next call tries
        // again.
        if (!cap) cap = makeOffscreenCapture(*engine_, width, height, error);
        EXPECT_TRUE(cap) << error;
        // The ASSERT macros need a function that returns void, so a failed creation is reported by
        // EXPECT and ends here, before the null pointer is used.
        if (!cap) return {};
        // The same file is written over by each call. That is fine because the pixels are read
        // back into `picture` before returning.
        const std::string path = (dir_ / "frame.png").string();
        EXPECT_TRUE(cap->capturePng(path, error)) << error;
        sdl::PixelImage picture;
        EXPECT_TRUE(sdl::readPicture(path, picture, error)) << error;
        return picture;
    }

    fs::path dir_;
    // Declared before the engine that is built on it, so it is also destroyed after it.
    TypeRegistry types_;
    std::unique_ptr<Engine> engine_;
    std::map<std::pair<int, int>, std::shared_ptr<FrameCapture>> captures_;
};

struct ShapeCase {
    const char* shape;
    float rotation;
    Vec2 inside;   // offsets from the centre that must show the colour...
    Vec2 outside;  // ...and that must show the background
};

TEST_F(CanvasTest, DrawsEveryShapeKindInsideItsRectangle) {
    // 100 x 100 boxes on a grid; offsets are relative to each box's centre.
    const ShapeCase cases[] = {
        {"rect", 0, {45, 45}, {55, 0}},
        {"roundrect", 0, {0, 45}, {48, 48}},  // corner cut by the radius
        {"circle", 0, {0, 45}, {40, 40}},
        {"ring", 0, {46, 0}, {0, 0}},          // hollow
        {"star", 0, {0, -45}, {-30, -35}},     // top point filled, between points empty
        {"triangle", 0, {0, 45}, {-40, -40}},  // apex up: top corners empty
        {"triangle", 90, {45, 0}, {40, -40}},  // turned clockwise: apex right
        {"polygon", 0, {-30, 0}, {30, 0}},     // an L: the notch stays empty
        {"pawn", 0, {0, -27}, {-45, -45}},
        {"none", 0, {400, 400}, {0, 0}},  // draws nothing at all
    };
    const Rgba colour{200, 30, 40, 255};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Four boxes to a row, 180 apart: case 5 has its centre at (270, 270). With boxes 100
        // wide, 80 pixels stay free between neighbours, so an `outside` offset of up to 55 still
        // lands on background.
        Image& img = image(std::string("shape") + std::to_string(i),
                           {90.0f + 180 * (i % 4), 90.0f + 180 * (i / 4)}, {100, 100},
                           cases[i].shape, colour);
        img.rotation = cases[i].rotation;
        // Set on every shape. The rounded corner's arc has its centre at (30, 30), so (48, 48) is
        // about 25 away and lies outside the radius of 20. The plain "rect" must ignore the value:
        // its point (45, 45) is about 21 away and would be lost too if its corners were rounded.
        img.cornerRadius = 20;
        // The points are offsets from the centre with y pointing down. The upright of the L spans
        // x -50 to -10, so (-30, 0) is filled, while (30, 0) lies above the foot, which starts at
        // y = 10.
        if (std::string(cases[i].shape) == "polygon")
            img.points = {{-50, -50, 0}, {-10, -50, 0}, {-10, 10, 0},
                          {50, 10, 0},   {50, 50, 0},   {-50, 50, 0}};
    }
    const sdl::PixelImage frame = capture();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Must stay the same formula as the one that placed the shapes above, or the samples miss
        // their boxes.
        const Vec2 c{90.0f + 180 * (i % 4), 90.0f + 180 * (i / 4)};
        const auto& k = cases[i];
        const Rgba in =
            frame.at(static_cast<int>(c.x + k.inside.x), static_cast<int>(c.y + k.inside.y));
        const Rgba out =
            frame.at(static_cast<int>(c.x + k.outside.x), static_cast<int>(c.y + k.outside.y));
        // Only `outside` counts here, and it is the box's own centre. The `inside` point is still
        // read, at (670, 850) for this case, so it has to lie within the frame.
        if (std::string(k.shape) == "none") {
            EXPECT_TRUE(near(out, kWhite)) << k.shape << " drew " << show(out);
        } else if (std::string(k.shape) == "pawn") {
            EXPECT_GT(in.r, in.g + 60) << "pawn head " << show(in);  // shaded, so only red-ish
            EXPECT_TRUE(near(out, kWhite)) << "pawn corner " << show(out);
        } else {
            EXPECT_TRUE(near(in, colour))
                << k.shape << " " << k.rotation << " inside: " << show(in);
            EXPECT_TRUE(near(out, kWhite))
                << k.shape << " " << k.rotation << " outside: " << show(out);
        }
    }
}

TEST_F(CanvasTest, LargeFillsHaveNoGaps) {
    // Big shapes are drawn as many triangles: every pixel well inside must be covered.
    const Rgba colour{30, 136, 229, 255};
    struct Big {
        const char* shape;
        Vec2 centre, size;
        float inset;  // how far from the edge the check starts
    };
    const Big shapes[] = {{"roundrect", {360, 250}, {600, 200}, 30},
                          {"circle", {200, 700}, {300, 300}, 0},
                          {"triangle", {540, 700}, {300, 260}, 0}};
    for (const Big& b : shapes) {
        Image& img = image(b.shape, b.centre, b.size, b.shape, colour);
        img.cornerRadius = 40;
        img.outline = {13, 71, 161, 255};
        // The outline takes the outer 5 pixels of each shape and has another colour, so the areas
        // checked below have to keep clear of it.
        img.outlineWidth = 5;
    }
    const sdl::PixelImage frame = capture();
    int holes = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // Pixels are judged at their centres, hence the half.
            const float px = x + 0.5f, py = y + 0.5f;
            bool inside = false;
            // The box spans 60 to 660 by 150 to 350. The margins also clear the rounded corners:
            // the first pixel checked, at (90.5, 158.5), is about 33 from the arc's centre (100,
            // 190), inside the 35 that the outline leaves of the radius of 40.
            if (px > 60 + 30 && px < 660 - 30 && py > 150 + 8 && py < 350 - 8)
                inside = true;  // roundrect
            // Scaled by 140 instead of the true radius of 150, which leaves out the outline and
            // the smoothed rim.
            const float dx = (px - 200) / 140, dy = (py - 700) / 140;
            if (dx * dx + dy * dy < 1) inside = true;  // circle, inside its rim
            // triangle: apex (540, 570), base y = 830 from 390 to 690; shrunk by 12 pixels
            const float t = (py - 570) / 260;
            // `t` runs from 0 at the apex to 1 at the base, where half the width is 150. At y =
            // 700 it is 0.5, so half the width is 75 and pixels up to 63 from the middle are
            // checked.
            if (py > 590 && py < 818 && std::abs(px - 540) < t * 150 - 12) inside = true;
            // Counted instead of expected one by one, so a failure gives a single number and not a
            // message for every pixel.
            if (inside && !near(frame.at(x, y), colour)) ++holes;
        }
    EXPECT_EQ(holes, 0);
}

TEST_F(CanvasTest, OutlinesAreDrawnInsideTheEdgeAndEdgesAreSmooth) {
    Image& box = image("box", {200, 200}, {200, 200}, "rect", {0, 0, 255, 255});
    box.outline = {0, 0, 0, 255};
    box.outlineWidth = 10;
    image("disc", {500, 200}, {200, 200}, "circle", {0, 0, 0, 255});
    const sdl::PixelImage frame = capture();
    // The box starts at x = 100 and its outline is 10 wide: 104 falls in the outline, 115 just
    // past it in the fill, and 98 just outside the box, where an outline drawn outwards would
    // show.
    EXPECT_TRUE(near(frame.at(104, 200), {0, 0, 0, 255})) << show(frame.at(104, 200));
    EXPECT_TRUE(near(frame.at(115, 200), {0, 0, 255, 255})) << show(frame.at(115, 200));
    EXPECT_TRUE(near(frame.at(98, 200), kWhite));
    // Anti-aliasing: along the circle's rim some pixels are neither white nor black.
    int between = 0;
    for (int x = 400; x < 600; ++x)
        for (int y = 100; y < 300; ++y) {
            const Rgba p = frame.at(x, y);
            if (p.r > 30 && p.r < 225) ++between;
        }
    // The rim is about 628 pixels long, so a smoothed edge passes 200 easily, while a hard one
    // would give none.
    EXPECT_GT(between, 200);
}

TEST_F(CanvasTest, TexturesAreUploadedWithRowsBottomToTopAndFollowTheirVersion) {
    auto texture = std::make_shared<Texture>(2, 2);
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    texture->setPixels({red, red, blue, blue});  // first row given is the bottom one
    Image& img = image("texture", {360, 640}, {200, 200}, "rect", kWhite);
    img.texture = texture;
    EXPECT_TRUE(near(capture().at(360, 640), kWhite)) << "nothing shows before the first upload";
    texture->apply();
    sdl::PixelImage frame = capture();
    // The image covers y 540 to 740, so 560 is in its upper half and 720 in its lower. Both lie
    // beyond the middles of the two texture rows, 590 and 690, so blending between the rows cannot
    // reach them.
    EXPECT_TRUE(near(frame.at(360, 560), blue)) << show(frame.at(360, 560));
    EXPECT_TRUE(near(frame.at(360, 720), red)) << show(frame.at(360, 720));
    texture->setPixels({green, green, green, green});
    // The same texture object is drawn by the same capture, so a copy kept from the earlier upload
    // would still show blue here.
    texture->apply();
    frame = capture();
    EXPECT_TRUE(near(frame.at(360, 560), green)) << show(frame.at(360, 560));
    // Palette indices draw as their colours.
    auto palette = std::make_shared<platform::Palette>();
    (*palette)[3] = red;
    (*palette)[7] = blue;
    // Same order as the colours above, bottom row first: index 3 puts red at the bottom and 7 puts
    // blue at the top.
    const std::vector<uint8_t> indices = {3, 3, 7, 7};
    texture->setIndexedPixels(indices, palette);
    texture->apply();
    frame = capture();
    EXPECT_TRUE(near(frame.at(360, 560), blue)) << show(frame.at(360, 560));
    EXPECT_TRUE(near(frame.at(360, 720), red)) << show(frame.at(360, 720));
}

TEST_F(CanvasTest, AVeilDrawnAfterTexturesAndPicturesDimsThem) {
    // A dialog's backdrop over a texture (a die face, a GIF frame) and a picture (an
    // avatar): both lie under it, as the scene's order says.
    sdl::PixelImage green{4, 4, std::vector<Rgba>(16, Rgba{0, 200, 0, 255})};
    std::string error;
    ASSERT_TRUE(sdl::writePngAtomically((dir_ / "green.png").string(), green, error)) << error;
    auto texture = std::make_shared<Texture>(2, 2);
    texture->setPixels(std::vector<Rgba>(4, Rgba{255, 0, 0, 255}));
    texture->apply();
    image("texture", {200, 300}, {100, 100}, "rect", kWhite).texture = texture;
    image("picture", {500, 300}, {100, 100}, "rect", kWhite).picture = "green.png";
    Image& turned = image("turned", {200, 500}, {100, 100}, "rect", kWhite);
    turned.texture = texture;
    turned.rotation = 90;
    // An alpha of 0xB3 is 179 of 255, which lets 76/255 of what lies below through: 255 becomes
    // about 76 and 200 about 60, the values expected below within the tolerance.
    image("veil", {360, 640}, {720, 1280}, "rect", {0, 0, 0, 0xB3});
    // Created after the veil, so it has to keep its full colour.
    image("card", {360, 900}, {200, 100}, "rect", {0, 0, 255, 255});
    for (int frame = 0; frame < 2; ++frame) {  // the first upload, then the kept copies
        const sdl::PixelImage shot = capture();
        EXPECT_TRUE(near(shot.at(200, 300), {77, 0, 0, 255})) << show(shot.at(200, 300));
        EXPECT_TRUE(near(shot.at(500, 300), {0, 60, 0, 255})) << show(shot.at(500, 300));
        EXPECT_TRUE(near(shot.at(200, 500), {77, 0, 0, 255})) << show(shot.at(200, 500));
        EXPECT_TRUE(near(shot.at(360, 640), {77, 77, 77, 255})) << show(shot.at(360, 640));
        EXPECT_TRUE(near(shot.at(360, 900), {0, 0, 255, 255})) << show(shot.at(360, 900));
    }
}

TEST_F(CanvasTest, PicturesComeFromContentFilesAndAMissingOneFallsBackToTheShape) {
    sdl::PixelImage green{4, 4, std::vector<Rgba>(16, Rgba{0, 200, 0, 255})};
    std::string error;
    ASSERT_TRUE(sdl::writePngAtomically((dir_ / "green.png").string(), green, error)) << error;
    image("picture", {200, 200}, {100, 100}, "rect", kWhite).picture = "green.png";
    image("missing", {500, 200}, {100, 100}, "circle", {0, 0, 200, 255}).picture = "no/such.png";
    // This frame is thrown away. It makes the missing picture come up in two frames, so that the
    // count of log lines below can show a repeated report.
    capture();
    const sdl::PixelImage frame = capture();
    EXPECT_TRUE(near(frame.at(200, 200), {0, 200, 0, 255})) << show(frame.at(200, 200));
    EXPECT_TRUE(near(frame.at(500, 200), {0, 0, 200, 255})) << show(frame.at(500, 200));
    int said = 0;
    for (const auto& line : engine_->log().lines())
        said += line.find("no/such.png") != std::string::npos;
    EXPECT_EQ(said, 1) << "a missing picture is reported once, not every frame";
}

TEST_F(CanvasTest, LabelsDrawTheirTextWhereTheirAlignmentSays) {
    // Gives the mean x of the dark pixels in rows y0 up to but not including y1. With 50 or fewer
    // it gives -1, which is below every `low`, so a label that draws nothing fails.
    const auto darkColumnsCentre = [](const sdl::PixelImage& f, int y0, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < f.width; ++x)
                if (f.at(x, y).r < 100) {
                    sum += x;
                    ++n;
                }
        return n > 50 ? sum / n : -1.0;
    };
    struct AlignCase {
        const char* align;
        double low, high;  // where the middle of the dark pixels must fall
    };
    // The label's box runs from x = 60 to 660 with its middle at 360, and the ranges follow from
    // that. No text colour is set, so the test relies on the default being dark.
    for (const AlignCase& c : {AlignCase{"left", 60, 200}, AlignCase{"center", 340, 380},
                               AlignCase{"right", 520, 660}}) {
        GameObject& o = object(std::string("label-") + c.align, {360, 400}, {600, 80});
        Label& l = o.addComponent<Label>();
        l.text = "Roll";
        l.fontSize = 40;
        l.align = c.align;
        const double centre = darkColumnsCentre(capture(), 360, 440);
        // Hidden again before the next case, since all labels share one box and their pixels would
        // mix in the mean.
        o.setActive(false);
        EXPECT_GE(centre, c.low) << c.align;
        EXPECT_LE(centre, c.high) << c.align;
    }
}

TEST_F(CanvasTest, APulsingRingChangesOverItsPeriodAndComesBack) {
    image("ring", {360, 640}, {200, 200}, "ring", {0, 0, 0, 255}).pulse = true;
    // The clock is set by hand, so the three frames depend on the chosen times and not on how fast
    // the test runs.
    engine_->clock().time = 0;
    const sdl::PixelImage start = capture();
    engine_->clock().time = 0.6;
    const sdl::PixelImage half = capture();
    engine_->clock().time = 1.2;
    const sdl::PixelImage full = capture();
    EXPECT_NE(start.pixels, half.pixels);
    // Compared exactly, without a tolerance: after one period of 1.2 seconds the picture must be
    // the same in every pixel.
    EXPECT_EQ(start.pixels, full.pixels);
}

TEST_F(CanvasTest, CaptureHoldsTheDesignAreaOnlyAtTheRequestedScale) {
    const sdl::PixelImage frame = capture(400, 400);
    // The height limits the scale: 400 / 1280 is 0.3125, and 720 times that is 225. The picture is
    // cut to this width instead of being padded to 400, so the samples near both sides must be
    // background.
    EXPECT_EQ(frame.width, 225);  // 720 x 1280 fitted into 400 x 400
    EXPECT_EQ(frame.height, 400);
    for (int x : {0, 112, 223}) EXPECT_TRUE(near(frame.at(x, 200), kWhite)) << x;
    std::string error;
    EXPECT_FALSE(makeOffscreenCapture(*engine_, 0, 100, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(CanvasTest, RequestedCapturesAreWrittenWhenPendingWorkIsDone) {
    std::string error;
    auto cap = makeOffscreenCapture(*engine_, 72, 128, error);
    ASSERT_TRUE(cap) << error;
    const fs::path path = dir_ / "shot.png";
    // Asking and writing are two steps: the file appears only in performPending(), which also
    // empties the queue.
    cap->requestCapture(path.string());
    EXPECT_FALSE(fs::exists(path)) << "the request returns before the file is written";
    cap->performPending(engine_->log());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(cap->hasPending());
    // A folder that does not exist: said in the log, nothing left behind.
    cap->requestCapture((dir_ / "missing" / "shot.png").string());
    cap->performPending(engine_->log());
    // rfind with position 0 matches only at the start of the line, so this checks how the last log
    // line begins.
    EXPECT_EQ(engine_->log().lines().back().rfind("error: screen capture failed", 0), 0u)
        << engine_->log().lines().back();
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

}  // namespace
}  // namespace platform
