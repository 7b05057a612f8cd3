/*
 * Runs screen captures through the engine with a frame source that notes each path it is asked for
 * and draws nothing. One test follows a capture from data folder and file name to the path given
 * to that source; the other goes through the refusals and looks for the same reason in the log and
 * in the capture's own record. The data folder is read from the app, so it has to be set before
 * the capture.
 */
#include "platform/capture/screen_capture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/engine_fixture.h"

using testing_support::EngineTest;

namespace {

class RecordingFrames : public platform::FrameSource {
  public:
    bool requestFrame(const std::string& path, std::string& error) override {
        // A request that fails is not added to requested, so that list holds accepted paths only.
        if (!failure.empty()) {
            error = failure;
            return false;
        }
        requested.push_back(path);
        return true;
    }
    std::string failure;
    std::vector<std::string> requested;
};

}  // namespace

TEST_F(EngineTest, ScreenCaptureAsksForTheFrameAtTheDataFolderPath) {
    auto frames = std::make_shared<RecordingFrames>();
    platform::installScreenCapture(engine, frames);
    auto& capture = engine.facilities().get<platform::ScreenCapture>();
    engine.app().setDataFolder("/var/data/ludo");
    EXPECT_TRUE(capture.captureScreenshot("ScreenshotLudo.png"));
    EXPECT_EQ(frames->requested, std::vector<std::string>{"/var/data/ludo/ScreenshotLudo.png"});

    // A relative data folder is taken from the working folder, as the prefs store takes it.
    engine.app().setDataFolder("saves");
    EXPECT_EQ(platform::dataFilePath(engine.app(), "a.png"),
              (std::filesystem::current_path() / "saves").string() + "/a.png");
    // The data folder is "saves" by now, yet the record keeps the path worked out when the capture
    // was made.
    EXPECT_EQ(engine.platformRecord()["captures"][0]["path"], "/var/data/ludo/ScreenshotLudo.png");
}

TEST_F(EngineTest, ScreenCaptureRefusalsAreLoggedAndRecorded) {
    struct Case {
        std::string dataFolder, name, frameFailure;
        bool withFrames;
        std::string reason;
    };
    const Case cases[] = {
        {"/d", "../up.png", "", true, "\"../up.png\" is not a plain file name"},
        {"/d", "sub/a.png", "", true, "\"sub/a.png\" is not a plain file name"},
        {"/d", "..", "", true, "\"..\" is not a plain file name"},
        {"", "a.png", "", true, "the app has no data folder to put it in"},
        {"/d", "a.png", "", false, "nothing draws the frame"},
        {"/d", "a.png", "no renderer", true, "no renderer"},
    };
    for (const Case& c : cases) {
        auto frames = std::make_shared<RecordingFrames>();
        frames->failure = c.frameFailure;
        // Installing comes before the lookup below, so each case talks to the capture built with
        // its own source, or with null.
        platform::installScreenCapture(engine, c.withFrames ? frames : nullptr);
        engine.app().setDataFolder(c.dataFolder);
        auto& capture = engine.facilities().get<platform::ScreenCapture>();
        EXPECT_FALSE(capture.captureScreenshot(c.name)) << c.name;
        // A bad name or folder is refused without a recorded request; with "no renderer" the
        // source itself refuses.
        EXPECT_TRUE(frames->requested.empty()) << c.name;
        EXPECT_TRUE(
            engine.log().contains("error: Screen capture of " + c.name + " failed: " + c.reason))
            << c.reason;
        EXPECT_EQ(capture.record()[0]["refused"], c.reason);
    }
}
