// End to end on the real scenes: the `ludo` binary in a virtual display, the mode chosen
// and the die clicked with mouse events at their places on screen (after the letterbox
// scaling), and the captured frames checked: the board is drawn with its four colours,
// the die face changes after the click, and clicks in the margin or on a piece that may
// not move change nothing; a tap within a cell of a piece that may move moves it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/backends/sdl/internal/png_file.h"
#include "platform/reflect/json.h"
#include "support/run_ludo_window.h"

namespace {

namespace fs = std::filesystem;
using ludo_test::Display;
using platform::Rgba;
using platform::sdl::PixelImage;

const std::string kScenes = LUDO_CONTENT_ROOT_FOR_TESTS "/Assets/Scenes/";

struct Point {
    float x = 0, y = 0;
};

// The world centre of the object with that id in a scene file (parents' positions added).
Point centreOf(const std::string& scene, const std::string& id) {
    std::ifstream in(kScenes + scene + ".json");
    const auto file = nlohmann::json::parse(in);
    std::map<std::string, nlohmann::json> byId;
    for (const auto& o : file["objects"]) byId[o.value("id", o["name"].get<std::string>())] = o;
    Point p;
    for (std::string at = id; !at.empty();) {
        const auto& o = byId.at(at);
        p.x += o["position"][0].get<float>();
        p.y += o["position"][1].get<float>();
        at = o.contains("parent") && o["parent"].is_string() ? o["parent"].get<std::string>() : "";
    }
    return p;
}

// A 1000 x 900 window: scale 0.703125, the design area 506.25 x 900 with bands of
// 246.875 pixels at the sides. Our own letterbox arithmetic, kept apart from the game's.
constexpr float kScale = 0.703125f, kSideBand = 246.875f;
Point onScreen(Point design) {
    return {kSideBand + design.x * kScale, design.y * kScale};
}

std::string click(double at, Point window) {
    return std::to_string(at) + " click " + std::to_string(static_cast<int>(window.x)) + " " +
           std::to_string(static_cast<int>(window.y)) + "; ";
}

// Pixels of a design rectangle around `centre`, from a capture at kScale.
std::vector<Rgba> region(const PixelImage& frame, Point centre, float w, float h) {
    std::vector<Rgba> out;
    for (int y = static_cast<int>((centre.y - h / 2) * kScale); y < (centre.y + h / 2) * kScale;
         ++y)
        for (int x = static_cast<int>((centre.x - w / 2) * kScale); x < (centre.x + w / 2) * kScale;
             ++x)
            out.push_back(frame.at(x, y));
    return out;
}

enum class Hue { Red, Blue, Green, Yellow };
bool looksLike(Rgba c, Hue hue) {
    switch (hue) {
        case Hue::Red:
            return c.r > 180 && c.g < 100 && c.b < 100;
        case Hue::Blue:
            return c.b > 180 && c.r < 90 && c.g > 90 && c.g < 180;
        case Hue::Green:
            return c.g > 130 && c.r < 110 && c.b < 110;
        case Hue::Yellow:
            return c.r > 200 && c.g > 170 && c.b < 110;
    }
    return false;
}

class MatchWindowTest : public ::testing::TestWithParam<Display> {
  protected:
    MatchWindowTest()
        : dir_(fs::temp_directory_path() / ("ludo-match-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~MatchWindowTest() override { fs::remove_all(dir_); }
    void SetUp() override {
        if (!ludo_test::displayAvailable(GetParam())) GTEST_SKIP() << "xvfb-run is not installed";
        if (!fs::exists(kScenes + "Main Menu.json") || !fs::exists(kScenes + "Ludo.json"))
            GTEST_SKIP() << "the menu and match scenes are not there yet";
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    PixelImage picture(const std::string& name) const {
        PixelImage image;
        std::string error;
        EXPECT_TRUE(platform::sdl::readPicture(path(name), image, error)) << error;
        return image;
    }

    fs::path dir_;
};

TEST_P(MatchWindowTest,
       TheBoardIsDrawnAndAClickOnTheDieRollsItWhileMarginAndLockedPiecesDoNothing) {
    const Point fourPlayers = centreOf("Main Menu", "mode-four");
    const Point die = centreOf("Ludo", "dice");
    const Point redPiece = centreOf("Ludo", "red-1");
    const std::string timeline =
        click(0.5, onScreen(fourPlayers)) + "1.5 capture " + path("before.png") + "; " +
        // In the left band, where the die would be if the band were not
        // taken off: the click must be dropped, not land on the die.
        click(1.6, {die.x * kScale, die.y * kScale}) +
        click(1.7, onScreen(redPiece)) +  // a piece before any roll
        "2.2 capture " + path("idle.png") + "; " + click(2.3, onScreen(die)) + "2.7 capture " +
        path("rolled.png") + "; 2.8 quit";
    auto run = ludo_test::runLudo(GetParam(),
                                  {"--scene", "Main Menu", "--seed", "7", "--memory-prefs",
                                   "--no-ads", "--window", "1000x900"},
                                  timeline);
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    const PixelImage before = picture("before.png"), idle = picture("idle.png"),
                     rolled = picture("rolled.png");
    ASSERT_EQ(before.width, 506);
    ASSERT_EQ(before.height, 900);

    // Drawn, not blank: many colours, and each yard's colour in its corner of the board.
    std::set<uint32_t> colours;
    for (const Rgba& c : before.pixels) colours.insert(c.r << 16 | c.g << 8 | c.b);
    EXPECT_GT(colours.size(), 200u);
    const struct {
        Hue hue;
        Point centre;
    } yards[] = {{Hue::Red, {160, 430}},
                 {Hue::Blue, {560, 430}},
                 {Hue::Yellow, {160, 830}},
                 {Hue::Green, {560, 830}}};
    for (const auto& yard : yards) {
        int n = 0;
        for (const Rgba& c : region(before, yard.centre, 240, 240)) n += looksLike(c, yard.hue);
        EXPECT_GT(n, 2500) << "yard colour " << static_cast<int>(yard.hue);
    }

    EXPECT_EQ(region(before, die, 90, 90), region(idle, die, 90, 90))
        << "a click in the margin rolled the die";
    EXPECT_EQ(region(before, redPiece, 50, 50), region(idle, redPiece, 50, 50))
        << "a locked piece moved";
    EXPECT_NE(region(idle, die, 90, 90), region(rolled, die, 90, 90))
        << "the die face did not change";
}

TEST_P(MatchWindowTest, TheKeyboardWalksTheMenuWithARingAndEnterOpensTheFocusedScreen) {
    // The first Tab goes to the top-left control, "How to play"; Enter opens its screen.
    const std::string timeline = "0.5 key tab; 0.7 capture " + path("focus.png") +
                                 "; 0.8 key return; 1.1 capture " + path("opened.png") +
                                 "; 1.2 quit";
    auto run = ludo_test::runLudo(GetParam(),
                                  {"--scene", "Main Menu", "--seed", "7", "--memory-prefs",
                                   "--no-ads", "--window", "1000x900"},
                                  timeline);
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    const PixelImage focus = picture("focus.png"), opened = picture("opened.png");
    // The ring: a bright yellow band just outside the 210 x 60 button at (245, 62).
    int ring = 0;
    for (const Rgba& c : region(focus, {245, 62}, 228, 78))
        ring += c.r > 230 && c.g > 190 && c.b < 60;
    EXPECT_GT(ring, 150) << "no focus ring around the focused button";
    // The How to play screen covers the menu with its white panel.
    int white = 0;
    for (const Rgba& c : region(opened, {360, 640}, 600, 600))
        white += c.r > 235 && c.g > 235 && c.b > 235;
    EXPECT_GT(white, 60000) << "Enter did not open the focused button's screen";
}

// Red pixels in a small square round a piece's place: many while a red pawn stands
// there, few once it has left (its home circle is a pale red).
int redPawnPixels(const PixelImage& frame, Point at) {
    int n = 0;
    for (const Rgba& c : region(frame, at, 22, 22)) n += looksLike(c, Hue::Red);
    return n;
}

TEST_P(MatchWindowTest, ATapWithinACellOfAPieceThatMayMoveMovesItAndOneFartherOffDoesNot) {
    // The match is brought to red's choice after a six at the headless pace; then the
    // window opens and the taps travel as a person's input.
    const std::string script = path("six.script");
    std::ofstream(script)
        << "click @op:TwoPlayers\nwait 0.5\ndie 6\nclick @op:DiceRoll\nwait 1.2\n";
    const Point piece = centreOf("Ludo", "red-1");
    // Off the piece's 48 x 54 rectangle: 60 units to the left (out of reach), then 37
    // units off to the lower right (within the cell round it).
    const Point away{piece.x - 60, piece.y}, near{piece.x + 30, piece.y + 22};
    const std::string timeline = "0.3 capture " + path("before.png") + "; " +
                                 click(0.4, onScreen(away)) + "1.0 capture " + path("far.png") +
                                 "; 1.1 tap " + std::to_string(static_cast<int>(onScreen(near).x)) +
                                 " " + std::to_string(static_cast<int>(onScreen(near).y)) +
                                 "; 3.5 capture " + path("after.png") + "; 3.6 quit";
    auto run =
        ludo_test::runLudo(GetParam(),
                           {"--scene", "Main Menu", "--seed", "7", "--memory-prefs", "--no-ads",
                            "--window", "1000x900", "--screenshot-script", script},
                           timeline);
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    const int before = redPawnPixels(picture("before.png"), piece);
    const int far = redPawnPixels(picture("far.png"), piece);
    const int after = redPawnPixels(picture("after.png"), piece);
    EXPECT_GT(before, 30) << "no red pawn at home to start with";
    EXPECT_GT(far, before / 2) << "a tap out of reach moved it (" << before << ", " << far << ")";
    EXPECT_LT(after, before / 4) << "the tap did not move it (" << before << ", " << after << ")";
}

INSTANTIATE_TEST_SUITE_P(Displays, MatchWindowTest,
                         ::testing::Values(Display::Offscreen, Display::Xvfb),
                         [](const auto& info) {
                             return std::string(ludo_test::displayName(info.param));
                         });

}  // namespace
