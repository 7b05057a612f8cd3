// The music radio: the play/pause toggle, next and previous with their wrap rules, and
// the automatic next, on the headless audio device.
#include <gtest/gtest.h>

#include "emote_fixture.h"
#include "platform/audio/audio_device.h"
#include "platform/core/facilities.h"
#include "platform/core/game_object.h"
#include "support/audio_test_files.h"

namespace {

// Adds generated tracks to the scene. Tests call giveTracks before the first frame, so the source
// already has its clip when the controller starts.
class MusicRadio : public emote_test::SceneControllerTest {
  protected:
    // `count` tracks of 2, 3, 4... seconds, the first one on the source.
    void giveTracks(int count) {
        controller->radioMusic.clear();
        for (int k = 0; k < count; ++k) {
            const std::string path = "Music/track" + std::to_string(k) + ".wav";
            // Track k lasts 2 + k seconds, so the tests can work out when each one ends.
            content.write(path, audio_test::wav(2.0 + k));
            controller->radioMusic.push_back({path});
        }
        // Taking the front needs at least one track, so count must be 1 or more.
        source().clip = controller->radioMusic.front();  // as the scene sets it
    }
    platform::AudioSource& source() { return *controller->CurrentMusicSound; }
    platform::AudioDevice& device() { return engine.facilities().get<platform::AudioDevice>(); }
    // Finds the track by the path of the source's clip, independently of currentMusic, so the
    // tests can check that the two agree. Gives -1 when the clip is not in the list.
    int playingTrack() {
        const std::string& clip = source().clip.path;
        for (size_t k = 0; k < controller->radioMusic.size(); ++k)
            if (controller->radioMusic[k].path == clip) return static_cast<int>(k);
        return -1;
    }
};

struct RadioStepCase {
    int tracks;
    int current;
    const char* direction;
    int want;
};

class RadioSteps : public MusicRadio, public ::testing::WithParamInterface<RadioStepCase> {};

TEST_P(RadioSteps, WrapToTheFirstTrackAndPlay) {
    const RadioStepCase& c = GetParam();
    giveTracks(c.tracks);
    frame();
    // Moves the number but not the source's clip, which is still track 0. The step itself must
    // therefore put the right clip on the source.
    controller->currentMusic = c.current;
    controller->nextMusicRadio(c.direction);
    EXPECT_EQ(controller->currentMusic, c.want);
    EXPECT_EQ(playingTrack(), c.want);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_TRUE(device().musicPlaying());
}

// With three tracks, right from 2 wraps to 0, but left from 0 stays at 0 rather than going to the
// last. Directions are matched exactly: "Right", "up" and the empty string leave the number alone,
// yet the current track still plays.
INSTANTIATE_TEST_SUITE_P(Cases, RadioSteps,
                         ::testing::Values(RadioStepCase{3, 0, "right", 1}, RadioStepCase{3, 2, "right", 0},
                                           RadioStepCase{3, 2, "left", 1}, RadioStepCase{3, 0, "left", 0},
                                           RadioStepCase{3, 1, "", 1}, RadioStepCase{3, 1, "Right", 1},
                                           RadioStepCase{3, 1, "up", 1}, RadioStepCase{1, 0, "right", 0},
                                           RadioStepCase{1, 0, "left", 0}));

TEST_F(MusicRadio, TheToggleMovesBetweenPlayingAndPaused) {
    giveTracks(3);
    frame();
    controller->pauseMusicRadio();  // stopped: plays
    EXPECT_TRUE(source().isPlaying());
    controller->pauseMusicRadio();
    EXPECT_EQ(source().state(), platform::AudioSourceState::Paused);
    // Pausing the source must silence the device too, not just change the source's state.
    EXPECT_FALSE(device().musicPlaying());
    controller->pauseMusicRadio();
    EXPECT_TRUE(source().isPlaying());
}

TEST_F(MusicRadio, AStepWhilePausedPlaysTheNewTrack) {
    giveTracks(3);
    frame();
    // Moves to track 1, so the step taken during the pause has to end on track 2.
    controller->nextMusicRadio("right");
    controller->pauseMusicRadio();
    controller->nextMusicRadio("right");
    EXPECT_EQ(controller->currentMusic, 2);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_TRUE(device().musicPlaying());
}

TEST_F(MusicRadio, AutomaticNextActsOnlyWhenNotPlaying) {
    giveTracks(3);
    frame();
    // Stopped (nothing played yet): moves on and plays.
    controller->AutoNextMusicRadio();
    EXPECT_EQ(controller->currentMusic, 1);
    EXPECT_TRUE(source().isPlaying());
    // Playing: nothing happens.
    frame(0.5);
    controller->AutoNextMusicRadio();
    EXPECT_EQ(controller->currentMusic, 1);
    // Paused counts as not playing: moves on and ends the pause.
    controller->pauseMusicRadio();
    // The pause just before makes this call act, where the one during playback did nothing.
    controller->AutoNextMusicRadio();
    EXPECT_EQ(controller->currentMusic, 2);
    EXPECT_TRUE(source().isPlaying());
    // After the last track, the first.
    controller->pauseMusicRadio();
    controller->AutoNextMusicRadio();
    EXPECT_EQ(controller->currentMusic, 0);
}

TEST_F(MusicRadio, TheEndOfATrackBringsTheNextOneButAPauseStays) {
    giveTracks(3);
    // Binds the end of a track to the controller's method by name, so the advance below comes from
    // the engine and not from a direct call.
    source().onEnded = {{engine.graph().find("SceneController"), "AutoNextMusicRadio", {}}};
    frame();
    // An empty direction keeps track 0 and starts it.
    controller->nextMusicRadio("");  // track 0, 2 s
    // 70 frames of 1/30 s are about 2.33 s: past the end of track 0 at 2 s, but well inside the 3
    // s of track 1, so exactly one advance is expected.
    for (int f = 0; f < 70; ++f) frame(1.0 / 30);
    EXPECT_EQ(controller->currentMusic, 1);
    EXPECT_TRUE(source().isPlaying());
    // Paused for longer than the track lasts: still paused, still on track 1.
    controller->pauseMusicRadio();
    // 150 frames are 5 s, longer than the whole of track 1. A pause must not be taken for an
    // ending.
    for (int f = 0; f < 150; ++f) frame(1.0 / 30);
    EXPECT_EQ(controller->currentMusic, 1);
    EXPECT_EQ(source().state(), platform::AudioSourceState::Paused);
}

TEST_F(MusicRadio, AnEmptyRadioOrAMissingSourceThrows) {
    frame();
    EXPECT_THROW(controller->nextMusicRadio("right"), platform::IndexOutOfRange);
    // The failed step leaves the number where it was.
    EXPECT_EQ(controller->currentMusic, 0);
    controller->CurrentMusicSound.reset();
    EXPECT_THROW(controller->pauseMusicRadio(), platform::MissingReference);
}

}  // namespace
