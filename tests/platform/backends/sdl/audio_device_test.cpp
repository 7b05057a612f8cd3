// The desktop sound output, on SDL's dummy driver (it keeps real time, silently): a
// track's own ending is reported once, pausing and stopping are not endings, and
// unreadable files are refused with a reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/backends/sdl/audio_output.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of silence, `seconds` long.
void writeWav(const fs::path& path, double seconds) {
    // Later initialisers use earlier ones, so the order matters. For 0.3 seconds this gives 6615
    // samples and 13230 bytes.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds),
                   bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // The numbers are written as they lie in memory, which matches WAV's little-endian fields on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, plus the
    // samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM, one channel, the sample rate, bytes per second, 2
    // bytes per sample frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    const std::string silence(bytes, '\0');
    out.write(silence.data(), bytes);
}

// Opens a real SDL output for each test. Tracks run in real time here, so tests have to wait for
// endings and cannot step a clock.
class AudioDeviceTest : public ::testing::Test {
  protected:
    AudioDeviceTest()
        : dir_(fs::temp_directory_path() / ("ludo-audio-" + std::to_string(::getpid()))),
          files_(dir_.string()) {
        // SDL reads this variable when it opens its audio, so it must be set before
        // openAudioDevice() below.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::create_directories(dir_);
        writeWav(dir_ / "short.wav", 0.3);
        device_ = sdl::openAudioDevice(files_, log_);
    }
    ~AudioDeviceTest() override {
        // The device goes first, so that it has let go of its files before their folder is
        // removed.
        device_.reset();
        fs::remove_all(dir_);
    }
    // Polls until the track's ending is reported, up to `limit` seconds.
    bool endedWithin(double limit) {
        // A steady clock keeps the limit right even if the system time is changed during the wait.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (std::chrono::steady_clock::now() < until) {
            // Asking also takes the notice, so after this returns true a second question answers
            // false.
            if (device_->takeMusicEnded()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    fs::path dir_;
    Files files_;
    Log log_;
    std::shared_ptr<AudioDevice> device_;
};

TEST_F(AudioDeviceTest, ATrackThatPlaysToItsEndIsReportedOnce) {
    ASSERT_TRUE(device_->playMusic("short.wav")) << device_->error();
    EXPECT_TRUE(device_->musicPlaying());
    // The track lasts 0.3 seconds; the generous limit only matters on a slow machine, as the wait
    // ends as soon as the notice comes.
    ASSERT_TRUE(endedWithin(5.0));
    EXPECT_FALSE(device_->musicPlaying());
    EXPECT_FALSE(device_->takeMusicEnded());
    // It plays again from the start.
    ASSERT_TRUE(device_->playMusic("short.wav"));
    EXPECT_TRUE(device_->musicPlaying());
}

TEST_F(AudioDeviceTest, PausingStoppingAndChangingTrackAreNoEnding) {
    ASSERT_TRUE(device_->playMusic("short.wav"));
    device_->pauseMusic();
    EXPECT_FALSE(device_->musicPlaying());
    // 0.6 seconds is twice the track's length, enough for it to end if the pause did not hold it.
    EXPECT_FALSE(endedWithin(0.6)) << "a paused track does not run out";
    device_->resumeMusic();
    EXPECT_TRUE(device_->musicPlaying());
    ASSERT_TRUE(device_->playMusic("short.wav"));  // the first one is halted, not ended
    device_->stopMusic();
    EXPECT_FALSE(device_->musicPlaying());
    EXPECT_FALSE(endedWithin(0.6));
    // stopMusic() forgets the track, so resuming must not bring it back.
    device_->resumeMusic();  // nothing paused: nothing starts
    EXPECT_FALSE(device_->musicPlaying());
}

TEST_F(AudioDeviceTest, ClipsAndLengthsAndUnreadableFiles) {
    // The length comes from the audio library, so a small difference from 0.3 is allowed.
    EXPECT_NEAR(device_->lengthOf("short.wav"), 0.3, 0.02);
    EXPECT_TRUE(device_->playClip("short.wav", 0.5f)) << device_->error();
    EXPECT_FALSE(device_->playMusic("missing.ogg"));
    EXPECT_NE(device_->error().find("missing.ogg"), std::string::npos) << device_->error();
    EXPECT_FALSE(device_->musicPlaying());
    EXPECT_FALSE(device_->playClip("missing.wav", 1));
    // An unreadable file has length 0, the same answer the headless device gives.
    EXPECT_EQ(device_->lengthOf("missing.ogg"), 0);
}

TEST(DeferredAudio, OpensTheOutputOnFirstUseOrWhenAskedAndOnlyOnce) {
    struct Quiet : AudioDevice {
        bool playing = false;
        bool playMusic(const std::string&) override { return playing = true; }
        void pauseMusic() override {}
        void resumeMusic() override {}
        void stopMusic() override {}
        bool musicPlaying() const override { return playing; }
        bool takeMusicEnded() override { return false; }
        bool playClip(const std::string&, float) override { return true; }
        double lengthOf(const std::string&) override { return 2; }
        std::string error() const override { return ""; }
    };
    int opened = 0;
    // The factory counts its calls, so `opened` tells exactly when and how often an output was
    // made.
    sdl::DeferredAudioDevice device([&] {
        ++opened;
        return std::make_shared<Quiet>();
    });
    EXPECT_FALSE(device.musicPlaying());  // asking about the music opens nothing
    EXPECT_FALSE(device.takeMusicEnded());
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(device.playMusic("a.ogg"));
    EXPECT_TRUE(device.musicPlaying());
    // playMusic() has already opened the output, so this call and lengthOf() below must reuse it
    // and leave the count at 1.
    device.open();
    EXPECT_EQ(device.lengthOf("a.ogg"), 2);
    EXPECT_EQ(opened, 1);

    sdl::DeferredAudioDevice later([&] {
        ++opened;
        return std::make_shared<Quiet>();
    });
    // open() makes the output without any music, and the shared count goes from 1 to 2.
    later.open();
    EXPECT_TRUE(later.opened());
    EXPECT_EQ(opened, 2);
}

TEST(AudioFallback, WithoutASoundDeviceTheGamePlaysSilentlyAndSaysSoOnce) {
    // SDL has no driver of this name, so opening the sound output fails and the fallback has to
    // step in.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const fs::path dir =
        fs::temp_directory_path() / ("ludo-audio-fallback-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    writeWav(dir / "short.wav", 0.2);
    Files files(dir.string());
    Log log;
    {
        // The block ends the device's life before the log is counted and the folder removed.
        auto device = sdl::openAudioDevice(files, log);
        ASSERT_TRUE(device);
        ASSERT_TRUE(device->playMusic("short.wav")) << device->error();
        // The silent output still keeps the track's time, so it still ends.
        bool ended = false;
        // 250 waits of 20 ms allow about 5 seconds for a track of 0.2 seconds.
        for (int i = 0; i < 250 && !ended; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ended = device->takeMusicEnded();
        }
        EXPECT_TRUE(ended);
    }
    int said = 0;
    // Each comparison adds 1 for a line with the message and 0 for the others.
    for (const auto& line : log.lines()) said += line.find("no sound device") != std::string::npos;
    EXPECT_EQ(said, 1);
    // The environment belongs to the whole process, so the dummy driver is put back for tests that
    // run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
