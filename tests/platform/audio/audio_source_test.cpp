// AudioSource on the headless audio device: play, pause and resume, set clip, stop, the
// ended notice and its bindings, looping, play on awake, and one music channel shared
// by several sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/audio/audio_source.h"
#include "platform/backends/headless/headless_audio_device.h"
#include "support/audio_test_files.h"
#include "support/engine_fixture.h"

namespace {

using platform::AudioSourceState;

// Gives each test an engine with headless audio and two clips on disk. Time moves only when a test
// calls frame() or runFor(), so positions and endings can be predicted without real waiting.
class AudioSourceTest : public testing_support::EngineTest {
  protected:
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders.
    AudioSourceTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("ludo-audio-source-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(folder_);
        // The install has to come before the lookup, which would otherwise not find this device.
        // The cast relies on it too: it is unchecked and holds only because the device found is
        // the headless one.
        platform::headless::installHeadlessAudio(engine);
        device = static_cast<platform::headless::HeadlessAudioDevice*>(
            engine.facilities().find<platform::AudioDevice>());
        write("short.wav", audio_test::wav(1.0));
        write("long.wav", audio_test::wav(5.0));
    }
    ~AudioSourceTest() override { std::filesystem::remove_all(folder_); }
    // Clips are named by absolute paths into a folder of the test's own.
    std::string clipPath(const std::string& name) const { return (folder_ / name).string(); }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the clip is complete before a source reads it.
        std::ofstream(clipPath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // The clip is set before the object is adopted and woken. Whatever a test changes on the
    // returned source comes after waking but before the first frame.
    platform::AudioSource& source(const std::string& clip, const std::string& name = "Radio") {
        auto& obj = engine.graph().createObject(name);
        auto& s = obj.addComponent<platform::AudioSource>();
        s.clip = {clipPath(clip)};
        engine.adopt(obj);
        engine.wakeShown();
        return s;
    }
    // Borrowed from the engine's facilities and not deleted here.
    platform::headless::HeadlessAudioDevice* device = nullptr;

  private:
    std::filesystem::path folder_;
};

TEST_F(AudioSourceTest, PlayPauseAndResumeTheSameClip) {
    auto& s = source("long.wav");
    s.play();
    runFor(1.0);
    s.pause();
    EXPECT_EQ(s.state(), AudioSourceState::Paused);
    // Two seconds pass while paused, yet the position must still be near 1.0. The tolerance allows
    // for time moving in whole frames.
    runFor(2.0);
    const double pausedAt = device->position();
    EXPECT_NEAR(pausedAt, 1.0, 0.05);
    s.play();  // resumes where it was
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(device->position(), pausedAt);
    // A single started track proves that the second play() resumed the first one; a restart would
    // have added another entry.
    EXPECT_EQ(device->record()["tracksStarted"].size(), 1u);
}

TEST_F(AudioSourceTest, ANewClipWhilePausedStartsFromItsBeginning) {
    auto& s = source("long.wav");
    s.play();
    runFor(1.0);
    s.pause();
    // Setting a clip drops the paused position, so the play() below starts at 0 and not at the
    // second already played.
    s.setClip({clipPath("short.wav")});
    s.play();
    EXPECT_EQ(device->track(), clipPath("short.wav"));
    EXPECT_DOUBLE_EQ(device->position(), 0.0);
}

TEST_F(AudioSourceTest, TheEndRunsTheEndedBindingsOnce) {
    auto& probe = probeOn("Listener");
    auto& s = source("short.wav");
    // The listener must already be in the graph here, because find() looks it up at once; that is
    // why probeOn() comes first.
    s.onEnded = {{engine.graph().find("Listener"), "Ping", {}}};
    s.play();
    // The clip lasts 1.0 second: 0.9 is just short of its end, and the next 0.2 brings the total
    // to 1.1, just past it.
    runFor(0.9);
    EXPECT_TRUE(probe.events.empty() || probe.events.back() != "Ping");
    runFor(0.2);
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);
    // Another full second would show up an ending that is announced again on later frames.
    runFor(1.0);
    EXPECT_EQ(std::count(probe.events.begin(), probe.events.end(), "Ping"), 1);
}

TEST_F(AudioSourceTest, APauseOrAStopIsNoEnd) {
    auto& probe = probeOn("Listener");
    auto& s = source("short.wav");
    s.onEnded = {{engine.graph().find("Listener"), "Ping", {}}};
    s.play();
    s.pause();
    // Three seconds is well beyond the one-second clip, so a pause that let the track run on would
    // send Ping here.
    runFor(3.0);
    s.play();
    s.stop();
    runFor(3.0);
    EXPECT_EQ(std::count(probe.events.begin(), probe.events.end(), "Ping"), 0);
    EXPECT_FALSE(device->musicPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourceStartsAgain) {
    auto& s = source("short.wav");
    s.loop = true;
    s.play();
    // Starts fall at 0, 1 and 2 seconds, which makes three in 2.5 seconds, with the third still
    // playing.
    runFor(2.5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(device->record()["tracksStarted"].size(), 3u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtTheSceneStart) {
    auto& s = source("long.wav");
    // The flag is set after the source was woken, and still counts because playing begins in the
    // first frame.
    s.playOnAwake = true;
    EXPECT_FALSE(s.isPlaying());
    frame();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, ASecondSourceTakesTheChannelOver) {
    auto& first = source("long.wav", "First");
    auto& second = source("short.wav", "Second");
    first.play();
    second.play();
    // The state of the first source is read after a frame has passed since the second one took the
    // channel.
    frame();
    EXPECT_EQ(first.state(), AudioSourceState::Stopped);
    EXPECT_TRUE(second.isPlaying());
    first.pause();  // no longer its channel: does not touch the second's music
    EXPECT_TRUE(device->musicPlaying());
}

// The failed play() must not throw or leave the source playing; the log line has to name the file
// so the bad clip can be found.
TEST_F(AudioSourceTest, AClipThatCannotBeReadIsLoggedAndStaysStopped) {
    auto& s = source("missing.wav");
    s.play();
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);
    EXPECT_FALSE(engine.log().lines().empty());
    EXPECT_NE(engine.log().lines().back().find("missing.wav"), std::string::npos);
}

TEST_F(AudioSourceTest, TheMusicEndsWithItsSource) {
    auto& s = source("long.wav");
    s.play();
    // The device outlives the object, so the track would go on without an owner if the source did
    // not end it.
    engine.graph().destroy(s.object());
    frame();
    EXPECT_FALSE(device->musicPlaying());
}

TEST_F(AudioSourceTest, WithoutADeviceTheSourcePlaysSilently) {
    // A separate engine is needed because the fixture's own already has a device installed.
    platform::Engine bare(testing_support::fixtureTypes(), nullptr, ".");
    auto& obj = bare.graph().createObject("Radio");
    auto& s = obj.addComponent<platform::AudioSource>();
    // This file does not exist, which shows that the silent path does not depend on reading the
    // clip.
    s.clip = {"x.wav"};
    bare.adopt(obj);
    s.play();
    // The second call checks that the warning is given once and not on each play().
    s.play();
    EXPECT_TRUE(s.isPlaying());
    s.pause();
    EXPECT_EQ(s.state(), AudioSourceState::Paused);
    // Stepped by hand, since frame() and runFor() drive the fixture's engine. The 3 seconds must
    // add nothing to the log, which is compared whole below.
    for (int f = 0; f < 30; ++f) bare.step(0.1);
    EXPECT_EQ(bare.log().lines(),
              std::vector<std::string>{
                  "warning: AudioSource on 'Radio': no audio output, playing silently"});
}

}  // namespace
