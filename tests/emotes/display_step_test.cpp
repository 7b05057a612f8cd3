// The display step shared by DisplayGif and SceneController, and DisplayGif itself.
#include <gtest/gtest.h>

#include "emote_fixture.h"
#include "emotes/display_gif.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"

namespace {

using emote_test::sameDelays;
using emote_test::solidFrames;

// One row of the table: every GIF frame has the same delay, and the last two fields are the state
// expected after all steps.
struct StepCase {
    const char* name;
    int frameCount;
    float delay;
    int startIndex;
    float startTime;
    std::vector<double> frameTimes;  // one display step per entry
    int wantIndex;
    float wantTime;
};

class DisplayStepTable : public ::testing::TestWithParam<StepCase> {};

// displayStep changes index and time through references, so each step continues from where the one
// before ended. The texture is checked against the final index, or must stay null when there are
// no frames.
TEST_P(DisplayStepTable, AdvancesByTheAccumulator) {
    const StepCase& c = GetParam();
    auto holder = std::make_shared<platform::Image>();
    platform::Handle<platform::Image> target(holder);
    const auto frames = solidFrames(c.frameCount);
    const auto delays = sameDelays(c.frameCount, c.delay);
    int index = c.startIndex;
    float time = c.startTime;
    for (double dt : c.frameTimes)
        emotes::displayStep(frames, delays, index, time, static_cast<float>(dt), target);
    EXPECT_EQ(index, c.wantIndex);
    EXPECT_FLOAT_EQ(time, c.wantTime);
    if (c.frameCount > 0)
        EXPECT_EQ(holder->texture, frames[static_cast<size_t>(index)]);
    else
        EXPECT_EQ(holder->texture, nullptr);
}

// The accumulator must exceed the delay to advance, and then restarts at zero. In LoopsForEver
// each 0.03 s step passes the 0.02 s delay, so the index goes 0, 1, 2, 0, 1. With a single frame
// the advance wraps back to 0. The names become test names, so they may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayStepTable,
    ::testing::Values(
        // 0.06 s frames against 0.1 s: two engine frames per GIF frame, the 0.02 s lost.
        StepCase{"ShortFramesFirst", 3, 0.1f, 0, 0, {0.06}, 0, 0.06f},
        StepCase{"ShortFramesSecondAdvances", 3, 0.1f, 0, 0, {0.06, 0.06}, 1, 0},
        StepCase{"ShortFramesOvershootLost", 3, 0.1f, 0, 0, {0.06, 0.06, 0.06}, 1, 0.06f},
        // An accumulator exactly at the delay does not advance yet; the next frame does.
        StepCase{"ExactlyEqualStays", 3, 0.1f, 0, 0, {0.1}, 0, 0.1f},
        StepCase{"JustAboveAdvances", 3, 0.1f, 0, 0, {0.1, 0.001}, 1, 0},
        StepCase{"WrapsToFirst", 3, 0.02f, 2, 0, {0.03}, 0, 0},
        StepCase{"LoopsForEver", 3, 0.02f, 0, 0, {0.03, 0.03, 0.03, 0.03}, 1, 0},
        StepCase{"OneFrameStaysAtZero", 1, 0.1f, 0, 0, {0.2, 0.2, 0.2}, 0, 0},
        StepCase{"NoFramesTouchesNothing", 0, 0.1f, 0, 0.5f, {0.2}, 0, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayStep, RefusesAnIndexOrDelaysThatDoNotFit) {
    auto holder = std::make_shared<platform::Image>();
    platform::Handle<platform::Image> target(holder);
    const auto frames = solidFrames(2);
    float time = 0;
    // With two frames the last valid index is 1, so 2 is the first one refused.
    int index = 2;
    EXPECT_THROW(emotes::displayStep(frames, sameDelays(2, 0.1f), index, time, 0.01f, target),
                 platform::IndexOutOfRange);
    // Index 0 is valid for both lists, so what is refused here is their difference in length, not
    // a failed look-up.
    index = 0;
    EXPECT_THROW(emotes::displayStep(frames, sameDelays(1, 0.1f), index, time, 0.01f, target),
                 platform::IndexOutOfRange);
}

// The 0.2 s step passes the 0.1 s delay, so the index moves on before the empty handle is used.
// Code that catches this exception finds the animation already advanced.
TEST(DisplayStep, AMissingWidgetThrowsAfterTheStep) {
    const auto frames = solidFrames(2);
    float time = 0;
    int index = 0;
    EXPECT_THROW(emotes::displayStep(frames, sameDelays(2, 0.1f), index, time, 0.2f, {}),
                 platform::MissingReference);
    EXPECT_EQ(index, 1);  // the work before the failure stays
}

class DisplayGifTest : public emote_test::SceneControllerTest {
  protected:
    // The path is set before the object is adopted and woken, because the file is read when the
    // component starts, in the first frame after this returns.
    emotes::DisplayGif& player(const std::string& path) {
        auto& obj = engine.graph().createObject("Menu Emote");
        image = &obj.addComponent<platform::Image>();
        auto& gif = obj.addComponent<emotes::DisplayGif>();
        gif.gifImg.path = path;
        engine.adopt(obj);
        engine.wakeShown();
        return gif;
    }
    platform::Image* image = nullptr;
};

TEST_F(DisplayGifTest, DecodesAtStartAndPlaysAtTheGifsPace) {
    content.write("menu.gif", emote_test::gifBytes({10, 5, 0}, 6, 4));
    auto& gif = player("menu.gif");
    frame(0.0);  // start: decoded, then the first display step
    ASSERT_EQ(gif.frames.size(), 3u);
    // GIF delays are in hundredths of a second, so 10 and 5 become 0.1 and 0.05 s; a delay of 0 is
    // played as 0.1 s.
    EXPECT_EQ(gif.frameDelays, (emotes::DelayList{0.1f, 0.05f, 0.1f}));
    EXPECT_EQ(gif.frames[0]->width(), 6);
    EXPECT_EQ(gif.frames[0]->height(), 4);
    EXPECT_EQ(image->texture, gif.frames[0]);
    // 0.1 s, then just past it: the second frame.
    frame(0.1);
    // The accumulator now equals the first delay exactly, which is not enough to advance; the next
    // 0.01 s takes it past.
    EXPECT_EQ(gif.index, 0);
    frame(0.01);
    EXPECT_EQ(gif.index, 1);
    EXPECT_EQ(image->texture, gif.frames[1]);
}

TEST_F(DisplayGifTest, ADamagedFilePlaysTheFramesDecodedBeforeTheFailure) {
    auto bytes = emote_test::gifBytes({10, 10, 10}, 6, 4);
    bytes.resize(bytes.size() - 12);  // the last frame's data is cut
    content.write("cut.gif", bytes);
    auto& gif = player("cut.gif");
    frame(0.0);
    // The bounds leave open whether one or two frames survive the cut; the damaged third must not
    // be kept.
    EXPECT_GE(gif.frames.size(), 1u);
    EXPECT_LT(gif.frames.size(), 3u);
    // Both lists must stay equally long after a failure, or displayStep would throw
    // IndexOutOfRange.
    EXPECT_EQ(gif.frames.size(), gif.frameDelays.size());
    EXPECT_NE(image->texture, nullptr);
    // The failure doesn't escape from the frame call; it shows up as a log line naming the step
    // and the file.
    bool logged = false;
    for (auto& line : engine.log().lines())
        logged |= line.find("DisplayGif.start") != std::string::npos &&
                  line.find("cut.gif") != std::string::npos;
    EXPECT_TRUE(logged);
}

// With no frames the display step returns before touching its state, so even after 0.5 s the
// accumulator is still 0 and no texture has been set.
TEST_F(DisplayGifTest, AMissingFileLeavesTheWidgetAlone) {
    auto& gif = player("nothing-here.gif");
    frame(0.0);
    frame(0.5);
    EXPECT_TRUE(gif.frames.empty());
    EXPECT_EQ(image->texture, nullptr);
    EXPECT_FLOAT_EQ(gif.time, 0);
}

}  // namespace
