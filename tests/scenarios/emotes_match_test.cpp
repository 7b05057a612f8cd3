// The emotes and the radio in the real match scene: the emotes load once after the
// scene starts, the picker opens and closes, a send reaches the first slot and is
// answered in the second, and the radio's controls and the end of a track.
#include <gtest/gtest.h>

#include <array>

#include "emotes_scene_fixture.h"
#include "platform/reflect/json.h"

namespace {

using emotes::kEmoteCount;

// The scene is loaded in the constructor but no frame has run, so each test begins with frame() or
// wait() to let the controller start. The controller pointer is looked up once and is valid as
// long as the scene stays loaded.
class EmotesInTheMatch : public emote_scenario::SceneTest {
  protected:
    EmotesInTheMatch() : SceneTest("Ludo") {
        controller = object("SceneController").getComponent<emotes::SceneController>();
    }
    // Both parts must hold: the picker visible in the scene, and one of its emotes switched on
    // itself.
    bool pickerShown() {
        return object("Emote Picker").shown() && object("SimpleSmile").activeSelf();
    }
    emotes::SceneController* controller = nullptr;
};

TEST_F(EmotesInTheMatch, TheEightEmotesLoadOnceInTheFirstFrame) {
    ASSERT_NE(controller, nullptr);
    frame();
    std::array<size_t, kEmoteCount> counts{};
    for (int k = 0; k < kEmoteCount; ++k) {
        ASSERT_TRUE(controller->frames[k].has_value());
        counts[k] = controller->frames[k]->size();
        EXPECT_GE(counts[k], 8u) << controller->gifAdrresses[k];
        EXPECT_LE(counts[k], 30u) << controller->gifAdrresses[k];
        EXPECT_EQ(controller->frameDelays[k]->size(), counts[k]);
    }
    // Two more seconds of frames must leave the counts alone; a second load that appended its
    // frames would raise them.
    wait(2);
    for (int k = 0; k < kEmoteCount; ++k) EXPECT_EQ(controller->frames[k]->size(), counts[k]);
    for (const auto& line : engine->log().lines())
        EXPECT_EQ(line.find("SceneController"), std::string::npos) << line;
}

TEST_F(EmotesInTheMatch, ThePickerIsHiddenUntilTheEmoteButtonOpensIt) {
    frame();
    EXPECT_FALSE(pickerShown());
    wait(1);
    for (int k = 0; k < kEmoteCount; ++k) EXPECT_EQ(controller->index[k], 0);  // hidden: still
    click("Emote Button");
    EXPECT_TRUE(pickerShown());
    wait(2);
    int moved = 0;
    // Each emote off frame 0 adds one. A single one is enough, since a looping emote may be back
    // at 0 just when the two seconds end.
    for (int k = 0; k < kEmoteCount; ++k) moved += controller->index[k] != 0;
    EXPECT_GT(moved, 0);
    click("Emote Button");
    EXPECT_FALSE(pickerShown());
}

TEST_F(EmotesInTheMatch, ASendShowsInTheFirstSlotAndIsAnswered) {
    frame();
    click("Emote Button");
    click("IAmAngry");
    EXPECT_EQ(controller->ChosenGifImgPlyr1, 4);
    EXPECT_FALSE(pickerShown());  // choosing closes the picker
    auto* slot1 = object("Player 1 Emote").getComponent<platform::Image>();
    auto* slot2 = object("Player 2 Emote").getComponent<platform::Image>();
    EXPECT_NE(slot1->texture, nullptr);
    // -1 means that nothing has been chosen for the second slot yet.
    EXPECT_EQ(controller->ChosenGifImgPlyr2, -1);
    // Some 2.7 seconds have passed by the end of this wait, short of the five at which the second
    // slot acts by itself, so what it shows is the answer to the send.
    wait(2.6);
    EXPECT_GE(controller->ChosenGifImgPlyr2, 0);
    EXPECT_LE(controller->ChosenGifImgPlyr2, 6);
    EXPECT_NE(slot2->texture, nullptr);
    // The first slot animates on its own while the picker is closed.
    const auto shown = slot1->texture;
    wait(1.5);
    EXPECT_NE(slot1->texture, shown);
}

TEST_F(EmotesInTheMatch, TheSecondSlotAnswersByItselfFromFiveSeconds) {
    // 4.9 and then 5.1 seconds enclose the five-second mark from both sides.
    wait(4.9);
    EXPECT_EQ(controller->ChosenGifImgPlyr2, -1);
    wait(0.2);
    EXPECT_NE(controller->ChosenGifImgPlyr2, -1);
}

class RadioInTheMatch : public emote_scenario::SceneTest {
  protected:
    RadioInTheMatch() : SceneTest("Ludo") {
        controller = object("SceneController").getComponent<emotes::SceneController>();
    }
    emotes::SceneController* controller = nullptr;
};

TEST_F(RadioInTheMatch, TheRadioPlaysFromTheStartAndItsControlsStepAndWrap) {
    frame();
    ASSERT_GE(controller->radioMusic.size(), 3u);
    EXPECT_EQ(audio().track(), controller->radioMusic[0].path);
    EXPECT_TRUE(audio().musicPlaying());
    click("Next Track");
    EXPECT_EQ(controller->currentMusic, 1);
    EXPECT_EQ(audio().track(), controller->radioMusic[1].path);
    click("Previous Track");
    click("Previous Track");  // on the first track "left" stays on the first
    EXPECT_EQ(controller->currentMusic, 0);
    // Four starts: track 0 with the scene, track 1 by "Next Track", track 0 by the first "Previous
    // Track", and track 0 again by the second, which restarts it although the index stays.
    EXPECT_EQ(audio().record()["tracksStarted"].size(), 4u);
}

TEST_F(RadioInTheMatch, APausedRadioStaysPausedAndAnEndedTrackBringsTheNext) {
    frame();
    // The length comes from the audio device, so the waits below follow the real track and need no
    // change if it is replaced.
    const double length = audio().lengthOf(controller->radioMusic[0].path);
    ASSERT_GT(length, 1.0);
    click("Play Pause");
    EXPECT_EQ(controller->CurrentMusicSound->state(), platform::AudioSourceState::Paused);
    // Longer than the whole track: if a paused source were taken for an ended one, currentMusic
    // would have moved to 1 by now.
    wait(length + 2);
    EXPECT_EQ(controller->currentMusic, 0);
    EXPECT_FALSE(audio().musicPlaying());
    click("Play Pause");  // resumes where it paused
    EXPECT_TRUE(audio().musicPlaying());
    // Waits for what is left of the track plus 0.2 seconds for the controller to notice the end.
    // With a 60 second track at 0.1, that is 60.1 seconds.
    wait(length - audio().position() + 0.2);
    EXPECT_EQ(controller->currentMusic, 1);
    EXPECT_EQ(audio().track(), controller->radioMusic[1].path);
    EXPECT_TRUE(audio().musicPlaying());
}

}  // namespace
