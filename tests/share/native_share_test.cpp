/*
 * Drives NativeShare one frame at a time and checks what reaches the recording share layer, the
 * log and the data folder. A screenshot share requests a capture, then a routine looks for the
 * file on later frames and starts the chooser once it exists. The tests hold the fake capture back
 * to stretch that wait, then release it by clearing the flag and stepping frames. A share without
 * a picture skips the wait, and a bad folder or file name stops the share before a capture is
 * requested.
 */
#include "share/native_share.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/reflect/json.h"
#include "platform/reflect/type_info.h"
#include "share_fixture.h"

using share_testing::ShareTest;

namespace {

// The log lines written since `from`.
std::vector<std::string> linesSince(const platform::Log& log, size_t from) {
    // Returns copies, so the result stays valid while the log grows. The start index must not
    // exceed the number of lines.
    return {log.lines().begin() + static_cast<long>(from), log.lines().end()};
}

}  // namespace

TEST_F(ShareTest, WaitsForTheCaptureThenSendsThePictureWithTheText) {
    struct Case {
        std::string text;
    };
    for (const Case& c : {Case{"Look at my board!"}, Case{""}}) {
        // The engine, its log and its intents carry over between rounds, so each round adds a new
        // component and measures from counts taken before its share.
        auto& share = addNativeShare();
        const size_t logStart = engine.log().lines().size();
        const size_t sharedBefore = intents().size();
        // Set before the call, because otherwise the next frame would already write the file and
        // there would be no wait to observe.
        fakeFrames->hold = true;
        share.ShareScreenshotWithText(c.text);
        EXPECT_EQ(linesSince(engine.log(), logStart),
                  (std::vector<std::string>{
                      "Screenshot path: " + screenshotPath() + " Text: " + c.text, "Delay share"}));
        // The routine keeps looking while the capture is not written, and says so once.
        frames(6);
        EXPECT_EQ(intents().size(), sharedBefore);
        // The two lines are the path line and a single "Delay share"; the six frames of waiting
        // add nothing.
        EXPECT_EQ(engine.log().lines().size(), logStart + 2);

        fakeFrames->hold = false;
        // The file is written after this frame has drawn, so the routine can find it only on a
        // later frame.
        frames(1);
        EXPECT_EQ(intents().size(), sharedBefore) << "shared before the next look";
        frames(2);
        ASSERT_EQ(intents().size(), sharedBefore + 1) << c.text;
        const nlohmann::json chooser = intents().back();
        EXPECT_EQ(chooser["action"], "ACTION_CHOOSER");
        EXPECT_EQ(chooser["title"], "");
        EXPECT_EQ(chooser["intent"]["action"], "ACTION_SEND");
        EXPECT_EQ(chooser["intent"]["type"], "image/png");
        EXPECT_EQ(chooser["intent"]["extras"],
                  (nlohmann::json{{"EXTRA_STREAM", "file://" + screenshotPath()},
                                  {"EXTRA_TEXT", c.text}}));
        EXPECT_EQ(fakeFrames->requested.back(), screenshotPath());
        // One share per call: the routine has ended.
        frames(10);
        EXPECT_EQ(intents().size(), sharedBefore + 1);
        // Removes this round's component before the next round adds another to the same graph.
        engine.graph().destroy(share.object());
        frames(1);
    }
}

TEST_F(ShareTest, SecondShareDeletesTheOldPictureAndSendsOnlyTheNewCapture) {
    auto& share = addNativeShare();
    share.ShareScreenshotWithText("first");
    frames(3);
    ASSERT_EQ(intents().size(), 1u);
    ASSERT_EQ(fileText(screenshotPath()), "picture one");

    fakeFrames->hold = true;
    // Different bytes under the same path let the last check tell the new capture from the old
    // one.
    fakeFrames->picture = "picture two";
    share.ShareScreenshotWithText("second");
    // No frame has run since the call, so the deletion happens inside it. Were the first picture
    // still there, the routine would find it and send it with the second text.
    EXPECT_FALSE(std::filesystem::exists(screenshotPath()));
    frames(8);
    EXPECT_EQ(intents().size(), 1u) << "the old picture must not satisfy the wait";

    fakeFrames->hold = false;
    frames(3);
    ASSERT_EQ(intents().size(), 2u);
    EXPECT_EQ(intents()[1]["intent"]["extras"]["EXTRA_TEXT"], "second");
    EXPECT_EQ(fileText(screenshotPath()), "picture two");
}

TEST_F(ShareTest, ComponentRemovedBeforeTheFileExistsSharesNothing) {
    auto& share = addNativeShare();
    fakeFrames->hold = true;
    share.ShareScreenshotWithText("never sent");
    frames(2);
    engine.graph().destroy(share.object());
    frames(1);
    // The request waits in the fake capture, not in the component, so the file is still written
    // after the component has gone. That makes the empty intent list meaningful: the picture
    // exists, yet nobody shares it.
    fakeFrames->hold = false;
    frames(10);
    EXPECT_TRUE(std::filesystem::exists(screenshotPath()));
    EXPECT_TRUE(intents().empty());
    // The routine must end with its component; otherwise it would stay in the scheduler.
    EXPECT_EQ(engine.scheduler().pending(), 0u);
}

TEST_F(ShareTest, ShareWithoutAPictureSendsTextAndTitlesTheChooser) {
    auto& share = addNativeShare();
    share.Share("just words", std::nullopt, "https://unused.example", "Share with");
    share.Share("empty path", std::string(), "", "");
    // Both intents are recorded without a frame being stepped, so this path does not wait. A
    // missing path and an empty one both give a plain text share.
    ASSERT_EQ(intents().size(), 2u);
    EXPECT_EQ(intents()[0]["title"], "Share with");
    EXPECT_EQ(intents()[0]["intent"]["type"], "text/plain");
    // Comparing the whole set of extras also shows that the URL argument is not passed on.
    EXPECT_EQ(intents()[0]["intent"]["extras"], (nlohmann::json{{"EXTRA_TEXT", "just words"}}));
    EXPECT_EQ(intents()[1]["intent"]["type"], "text/plain");
}

TEST_F(ShareTest, RefusesWhatWouldWriteOrDeleteOutsideTheDataFolder) {
    struct Case {
        std::string dataFolder;
        std::string name;
        std::string error;
    };
    const std::string outside = data.path() + "/outside.png";
    const Case cases[] = {
        {"", "ScreenshotLudo.png", "the app has no data folder"},
        {data.path() + "/inner", "../outside.png", "\"../outside.png\" is not a file name"},
        {data.path(), "", "\"\" is not a file name"},
    };
    // The inner folder has to exist for "inner/../outside.png" to resolve to the real file.
    // Without it a deletion would fail by itself and the case would prove nothing.
    std::filesystem::create_directories(data.path() + "/inner");
    // The outside file is written again in each round, so every case is judged on its own.
    for (const Case& c : cases) {
        { std::ofstream(outside) << "keep me"; }
        engine.app().setDataFolder(c.dataFolder);
        auto& share = addNativeShare();
        share.ScreenshotName = c.name;
        share.ShareScreenshotWithText("text");
        EXPECT_TRUE(engine.log().contains("error: Cannot share a screenshot: " + c.error))
            << c.name;
        EXPECT_TRUE(std::filesystem::exists(outside)) << c.name;
        frames(3);
        EXPECT_TRUE(intents().empty()) << c.name;
    }
    // Checked over all the cases together: each refusal comes before a capture is requested.
    EXPECT_TRUE(fakeFrames->requested.empty());
}

TEST_F(ShareTest, SceneReachesShareByNameWithTheTextAsArgument) {
    auto& share = addNativeShare();
    // Operations and fields are found by string, so a name changed in the type information would
    // still compile but fail here.
    const platform::OperationInfo* op = share.type().findOp("ShareScreenshotWithText");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->kind, platform::ArgKind::String);
    EXPECT_EQ(share.type().findField("ScreenshotName")->get(share), "ScreenshotLudo.png");
    EXPECT_EQ(platform::callOperation(share.object(), "ShareScreenshotWithText",
                                      platform::Arg{std::string("hi")}),
              1);
    frames(3);
    EXPECT_EQ(intents().size(), 1u);
}
