// The real `ludo` window on a virtual display, driven through SDL's event queue: the
// screenshot option, typing into a field that a click focused, a click in the letterbox
// margin that does nothing, the back key and closing the window, and the one-line
// message when there is no display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/backends/sdl/internal/png_file.h"
#include "platform/backends/sdl/internal/video_start.h"
#include "platform/reflect/json.h"
#include "support/run_ludo_window.h"

namespace {

namespace fs = std::filesystem;
using ludo_test::Display;

const std::string kFixtures = LUDO_CONTENT_ROOT_FOR_TESTS "/tests/platform/backends/sdl/fixtures";

class DesktopWindowTest : public ::testing::TestWithParam<Display> {
  protected:
    DesktopWindowTest()
        : dir_(fs::temp_directory_path() / ("ludo-window-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~DesktopWindowTest() override { fs::remove_all(dir_); }
    void SetUp() override {
        if (!ludo_test::displayAvailable(GetParam())) GTEST_SKIP() << "xvfb-run is not installed";
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    platform::sdl::PixelImage picture(const std::string& name) const {
        platform::sdl::PixelImage image;
        std::string error;
        EXPECT_TRUE(platform::sdl::readPicture(path(name), image, error)) << error;
        return image;
    }
    std::vector<std::string> gallery(const std::string& window) const {
        return {"--content-root", kFixtures,  "--scene", "Gallery",
                "--memory-prefs", "--window", window};
    }

    fs::path dir_;
};

// Pixels of the text field (design 80..640 x 890..970), from a capture at one pixel per
// design unit.
std::vector<platform::Rgba> fieldPixels(const platform::sdl::PixelImage& frame) {
    std::vector<platform::Rgba> out;
    for (int y = 885; y < 975; ++y)
        for (int x = 75; x < 645; ++x) out.push_back(frame.at(x, y));
    return out;
}

int darkPixelsInField(const platform::sdl::PixelImage& frame) {
    int n = 0;
    for (int y = 900; y < 960; ++y)
        for (int x = 90; x < 400; ++x) n += frame.at(x, y).r < 90;
    return n;
}

bool hasFocusBorder(const platform::sdl::PixelImage& frame) {
    const platform::Rgba p = frame.at(360, 891);
    return p.b > 200 && p.r < 120;
}

TEST_P(DesktopWindowTest, SavesTheFrameOfTheScreenshotOptionAndQuits) {
    auto run = ludo_test::runLudo(
        GetParam(),
        [&] {
            auto args = gallery("360x640");
            args.insert(args.end(),
                        {"--screenshot", path("shot.png"), "--screenshot-after", "0.2"});
            return args;
        }(),
        "");
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    const auto shot = picture("shot.png");
    EXPECT_EQ(shot.width, 360);
    EXPECT_EQ(shot.height, 640);
    const platform::Rgba red = shot.at(50, 75);  // the red rectangle at design (100, 150)
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 90);
    EXPECT_FALSE(fs::exists(path("shot.png") + ".part-" + std::to_string(::getpid())));
}

TEST_P(DesktopWindowTest, AfterTheWindowGrowsFramesFillItAtTheNewSize) {
    auto run = ludo_test::runLudo(GetParam(), gallery("360x640"),
                                  "0.2 capture " + path("small.png") +
                                      "; 0.3 resize 720 1280; 0.9 capture " + path("large.png") +
                                      "; 1.0 quit");
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    const auto small = picture("small.png"), large = picture("large.png");
    ASSERT_EQ(small.width, 360);
    ASSERT_EQ(large.width, 720);
    ASSERT_EQ(large.height, 1280);
    for (const auto& [shot, scale] : {std::pair{&small, 0.5f}, std::pair{&large, 1.0f}}) {
        // The red rectangle at design (100, 150), drawn at the window's scale.
        const platform::Rgba red =
            shot->at(static_cast<int>(100 * scale), static_cast<int>(150 * scale));
        EXPECT_GT(red.r, 200) << shot->width;
        EXPECT_LT(red.g, 90) << shot->width;
        // The green circle at design (440, 150), made of triangles.
        const platform::Rgba green =
            shot->at(static_cast<int>(440 * scale), static_cast<int>(150 * scale));
        EXPECT_EQ(green, (platform::Rgba{67, 160, 71, 255})) << shot->width;
    }
}

TEST_P(DesktopWindowTest, TheWindowShrinksNoFurtherThanTheLayoutTakes) {
    // The smallest size is given to the window once the first frame is up.
    auto run =
        ludo_test::runLudo(GetParam(), gallery("360x640"),
                           "0.3 resize 100 100; 0.6 capture " + path("small.png") + "; 0.7 quit");
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    const auto small = picture("small.png");
    EXPECT_EQ(small.width, 180);
    EXPECT_EQ(small.height, 320);
}

TEST_P(DesktopWindowTest, AClickFocusesTheFieldAndTypingGoesIntoItButAMarginClickDoesNothing) {
    // 1000 x 1280: the design area sits in the middle with 140-pixel bands at the sides.
    // The field's centre is design (360, 930), so window (500, 930); (70, 930) is in the
    // left band, on the same row.
    const std::string timeline =
        "0.2 capture " + path("start.png") + "; 0.3 click 70 930; 0.4 type Ann; 0.6 capture " +
        path("margin.png") + "; 0.7 click 500 930; 0.8 type Ann; 1.0 capture " + path("typed.png") +
        "; 1.1 key return; 1.3 capture " + path("done.png") + "; 1.4 quit";
    auto run = ludo_test::runLudo(GetParam(), gallery("1000x1280"), timeline);
    ASSERT_EQ(run.status, 0) << run.errorOutput;

    const auto start = picture("start.png"), margin = picture("margin.png"),
               typed = picture("typed.png"), done = picture("done.png");
    ASSERT_EQ(start.width, 720);
    EXPECT_TRUE(fieldPixels(start) == fieldPixels(margin))
        << "the margin click focused nothing; the typing went nowhere";
    EXPECT_FALSE(hasFocusBorder(margin));
    EXPECT_TRUE(hasFocusBorder(typed));
    EXPECT_GT(darkPixelsInField(typed), 80) << "the typed name shows in the field";
    EXPECT_FALSE(hasFocusBorder(done)) << "return ends the typing";
    EXPECT_GT(darkPixelsInField(done), 80) << "and the name stays";
}

TEST_P(DesktopWindowTest, ATapOnATouchScreenWorksLikeAClick) {
    const std::string timeline =
        "0.2 tap 250 465; 0.3 type Bo; 0.6 capture " + path("tapped.png") + "; 0.7 quit";
    auto run = ludo_test::runLudo(GetParam(), gallery("500x640"), timeline);  // exactly half size
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    const auto tapped = picture("tapped.png");
    ASSERT_EQ(tapped.width, 360);
    int dark = 0;  // the typed "Bo" in the field (design 80..640 x 890..970, at half size)
    for (int y = 450; y < 480; ++y)
        for (int x = 45; x < 200; ++x) dark += tapped.at(x, y).r < 90;
    EXPECT_GT(dark, 20) << "the tap focused the field, so the typing went into it";
}

// The pixels of a gallery capture at half size, but for the pulsing ring (design (100,
// 740)), which moves with the moment of the capture.
std::vector<platform::Rgba> stillPixels(const platform::sdl::PixelImage& frame) {
    std::vector<platform::Rgba> out;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (x > 95 || y < 325 || y > 415) out.push_back(frame.at(x, y));
    return out;
}

// A start that keeps its profile keeps its first screen's texts beside it; the next start
// renders them while the game loads and shows the very same picture, and a damaged file
// changes nothing on the screen and is written anew.
TEST_P(DesktopWindowTest, TheFirstScreensTextsAreKeptAndTheNextStartLooksTheSame) {
    const std::string data = path("data"), kept = data + "/first-screen-texts";
    ludo_test::LudoRun firstRun;
    auto start = [&](const std::string& shot) {
        auto run = ludo_test::runLudo(
            GetParam(),
            {"--content-root", kFixtures, "--scene", "Gallery", "--data-dir", data, "--window",
             "360x640", "--verbose", "--screenshot", path(shot), "--screenshot-after", "0.2"},
            "");
        EXPECT_EQ(run.status, 0) << run.errorOutput;
        if (firstRun.errorOutput.empty()) firstRun = run;
        return picture(shot);
    };
    auto contents = [&] {
        std::ifstream in(kept, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto first = start("first.png");
    const std::string written = contents();
    EXPECT_NE(written.find("Ludo gallery"), std::string::npos) << written;
    // Kept before the line that says the frame is up, where a watcher (the start-up
    // benchmark) may end the game.
    const size_t keptAt = firstRun.errorOutput.find("kept the first screen's texts");
    EXPECT_NE(keptAt, std::string::npos) << firstRun.errorOutput;
    EXPECT_LT(keptAt, firstRun.errorOutput.find("first frame on screen")) << firstRun.errorOutput;

    const auto second = start("second.png");
    EXPECT_TRUE(stillPixels(second) == stillPixels(first));
    EXPECT_EQ(contents(), written);

    std::ofstream(kept, std::ios::binary | std::ios::trunc) << "ludo first-screen texts 1\n4";
    const auto third = start("third.png");
    EXPECT_TRUE(stillPixels(third) == stillPixels(first));
    EXPECT_EQ(contents(), written);

    std::ofstream(kept, std::ios::binary | std::ios::trunc) << "ludo first-screen texts 1\n";
    auto args = gallery("360x640");  // the profile in memory
    args.insert(args.end(), {"--data-dir", data});
    auto memory = ludo_test::runLudo(GetParam(), args, "0.3 quit");
    EXPECT_EQ(memory.status, 0) << memory.errorOutput;
    EXPECT_EQ(contents(), "ludo first-screen texts 1\n")
        << "a start without a profile on disk leaves the file alone";
}

// A click that loads a scene file holding a number past a double: the error is logged,
// the scene stays, and the game goes on until it is closed.
TEST_P(DesktopWindowTest, ABrokenSceneFileLoadedByAClickEndsNothing) {
    auto run = ludo_test::runLudo(GetParam(),
                                  {"--content-root", kFixtures, "--scene", "Bad Load",
                                   "--memory-prefs", "--window", "360x640"},
                                  "0.2 click 180 320; 0.6 quit", 60);
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("Number Overflow.json: not readable JSON: number overflow"),
              std::string::npos)
        << run.errorOutput;
}

TEST_P(DesktopWindowTest, EscapeIsTheBackKeyAndClosingTheWindowEndsTheGame) {
    // In the app's home scene the back key quits: the game ends by itself, well before
    // the time limit that would kill it.
    if (!fs::exists(LUDO_CONTENT_ROOT_FOR_TESTS "/Assets/Scenes/MainMenu.json"))
        GTEST_SKIP() << "no home scene yet";
    auto run = ludo_test::runLudo(GetParam(), {"--memory-prefs", "--no-ads", "--window", "360x640"},
                                  "0.5 key escape", 60);
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    auto args = gallery("360x640");
    args.push_back("--verbose");
    auto closed = ludo_test::runLudo(GetParam(), args, "0.3 quit", 60);
    EXPECT_EQ(closed.status, 0) << closed.errorOutput;
    // The start-up benchmark waits for this line: it comes once, with the first frame.
    const std::string mark = "first frame on screen";
    const size_t first = closed.errorOutput.find(mark);
    EXPECT_NE(first, std::string::npos) << closed.errorOutput;
    EXPECT_EQ(closed.errorOutput.find(mark, first + 1), std::string::npos) << closed.errorOutput;
}

INSTANTIATE_TEST_SUITE_P(Displays, DesktopWindowTest,
                         ::testing::Values(Display::Offscreen, Display::Xvfb),
                         [](const auto& info) {
                             return std::string(ludo_test::displayName(info.param));
                         });

TEST(DesktopStart, OtherThreadsWaitForVideoOnlyWhereItMayBeX11) {
    const struct {
        const char* asked;
        bool mayBeX11;
    } cases[] = {{nullptr, true},      {"x11", true},      {"X11", true}, {"wayland,x11", true},
                 {"offscreen", false}, {"wayland", false}, {"", true}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::sdl::videoMayBeX11(c.asked), c.mayBeX11)
            << (c.asked ? c.asked : "(not set)");
}

TEST(DesktopWithoutDisplay, SaysSoInOneLineAndPointsToTheHeadlessDemo) {
    auto run =
        ludo_test::runProgram(LUDO_BINARY_FOR_TESTS,
                              {"--content-root", kFixtures, "--scene", "Gallery", "--memory-prefs"},
                              {{"DISPLAY", std::nullopt},
                               {"WAYLAND_DISPLAY", std::nullopt},
                               {"SDL_VIDEODRIVER", std::nullopt},
                               {"SDL_AUDIODRIVER", "dummy"}},
                              60);
    EXPECT_EQ(run.status, 3) << run.errorOutput;
    std::string lastLine = run.errorOutput;
    while (!lastLine.empty() && lastLine.back() == '\n') lastLine.pop_back();
    lastLine = lastLine.substr(lastLine.rfind('\n') + 1);
    EXPECT_NE(lastLine.find("no display"), std::string::npos) << run.errorOutput;
    EXPECT_NE(lastLine.find("ludo --headless"), std::string::npos) << run.errorOutput;
}

}  // namespace

// The window opens while the game loads; what fails to load is still what is reported,
// before any word about the display, and the window that opened meanwhile closes.
TEST(DesktopStart, AGameThatCannotLoadIsReportedWhateverTheDisplay) {
    const fs::path dir = fs::temp_directory_path() / ("ludo-start-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string notAFolder = (dir / "file").string();
    std::ofstream(notAFolder) << "a file where the data folder should be";
    const std::vector<std::pair<std::string, std::optional<std::string>>> displays = {
        {"no display", std::nullopt}, {"offscreen", "offscreen"}};
    struct Case {
        std::string name;
        std::vector<std::string> args;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"a missing first scene",
         {"--content-root", kFixtures, "--scene", "No Such Scene", "--memory-prefs"},
         "No Such Scene"},
        {"a data folder that cannot be made",
         {"--content-root", kFixtures, "--scene", "Gallery", "--data-dir", notAFolder + "/data"},
         "ludo: "},
    };
    for (const auto& [displayName, driver] : displays) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + ", " + displayName);
            auto run = ludo_test::runProgram(LUDO_BINARY_FOR_TESTS, c.args,
                                             {{"DISPLAY", std::nullopt},
                                              {"WAYLAND_DISPLAY", std::nullopt},
                                              {"SDL_VIDEODRIVER", driver},
                                              {"SDL_AUDIODRIVER", "dummy"}},
                                             60);
            EXPECT_EQ(run.status, 1) << run.errorOutput;
            EXPECT_NE(run.errorOutput.find(c.said), std::string::npos) << run.errorOutput;
            EXPECT_EQ(run.errorOutput.find("no display"), std::string::npos) << run.errorOutput;
        }
    }
    fs::remove_all(dir);
}
