// Sharing a screenshot from the real match scene, headless: the share control captures
// the drawn frame into the data folder and hands it on with its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/headless_runner.h"
#include "app/launcher.h"
#include "platform/backends/sdl/internal/png_file.h"
#include "platform/backends/sdl/offscreen_capture.h"
#include "platform/core/game_object.h"
#include "platform/reflect/json.h"
#include "platform/ui/ui_widgets.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class ShareScenarioTest : public ::testing::Test {
  protected:
    ShareScenarioTest() : data_(folder_.path()) {
        app::Options options;
        options.headless = true;
        options.memoryPrefs = true;
        options.dataDir = data_;
        engine = app::makeEngine(options, LUDO_CONTENT_ROOT_FOR_TESTS);
    }
    // Runs script lines; returns what they printed.
    std::string run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        EXPECT_EQ(app::runScript(*engine, in, out, err), 0) << err.str();
        return out.str();
    }
    nlohmann::json intents() { return engine->platformRecord()["intents"]; }
    bool noticeShown() {
        auto notice = engine->graph().find("Share Notice");
        return static_cast<bool>(notice);
    }

    testing_support::TempFolder folder_;
    std::string data_;
    std::unique_ptr<platform::Engine> engine;
};

// Whether `got` is `want` give or take a little smoothing.
::testing::AssertionResult near(platform::Rgba got, platform::Rgba want) {
    auto close = [](int a, int b) { return std::abs(a - b) <= 8; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
}

}  // namespace

TEST_F(ShareScenarioTest, ShareControlCapturesTheBoardAndSharesItWithItsText) {
    run("scene \"Main Menu\"\nclick \"4 Players\"\nwait 0.5\n");
    ASSERT_EQ(engine->scenes().activeSceneName(), "Ludo");
    const std::string path = data_ + "/ScreenshotLudo.png";

    // The capture is written at the end of the frame of the click; the share follows at
    // the routine's next look.
    run("click \"Share Button\"\n");
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(intents().empty());
    run("wait 0.1\n");
    ASSERT_EQ(intents().size(), 1u);
    const nlohmann::json send = intents()[0]["intent"];
    EXPECT_EQ(intents()[0]["title"], "");
    EXPECT_EQ(send["extras"]["EXTRA_STREAM"], "file://" + path);
    const std::string text = send["extras"]["EXTRA_TEXT"];
    EXPECT_NE(text.find("Ludo"), std::string::npos) << text;
    EXPECT_TRUE(engine->log().contains("Screenshot path: " + path + " Text: " + text));
    EXPECT_TRUE(engine->log().contains("Delay share"));
    for (auto& entry : fs::directory_iterator(data_))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
            << entry.path();

    platform::sdl::PixelImage picture;
    std::string error;
    ASSERT_TRUE(platform::sdl::readPicture(path, picture, error)) << error;
    auto* frames = engine->facilities().find<platform::FrameCapture>();
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(picture.width, frames->width());
    EXPECT_EQ(picture.height, frames->height());
    ASSERT_EQ(picture.width, 720);
    // The four yards and the screen's background, each just inside its top-left corner,
    // in the colour the scene gives it.
    for (const char* name : {"Red Yard", "Blue Yard", "Green Yard", "Yellow Yard", "Background"}) {
        platform::GameObject& o = *engine->graph().findAny(name);
        const platform::Vec3 at = o.position();
        const int x = static_cast<int>(at.x - o.size().x / 2) + 10;
        const int y = static_cast<int>(at.y - o.size().y / 2) + 10;
        EXPECT_TRUE(near(picture.at(x, y), o.getComponent<platform::Image>()->color)) << name;
    }

    // The player sees "Shared" for a couple of seconds.
    EXPECT_TRUE(noticeShown());
    run("wait 2.5\n");
    EXPECT_FALSE(noticeShown());
}

TEST_F(ShareScenarioTest, ShareControlLiesUnderTheMatchDialogs) {
    run("scene \"Main Menu\"\nclick \"2 Players\"\nwait 0.5\nclick \"Leave Button\"\nwait 0.1\n");
    ASSERT_TRUE(engine->graph().findAny("Leave Dialog")->shown());
    run("click \"Share Button\"\nwait 0.2\n");
    EXPECT_TRUE(engine->platformRecord()["captures"].empty());
    EXPECT_TRUE(intents().empty());
}
