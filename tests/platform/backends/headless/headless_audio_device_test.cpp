// The headless audio device: tracks last their files' length on the game clock, end by
// themselves and say so once; pause holds the position; everything is recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/backends/headless/headless_audio_device.h"
#include "platform/reflect/json.h"
#include "support/audio_test_files.h"

namespace {

using platform::headless::HeadlessAudioDevice;

class HeadlessAudio : public ::testing::Test {
  protected:
    HeadlessAudio()
        : folder(std::filesystem::temp_directory_path() /
                 ("ludo-headless-audio-" + std::to_string(std::random_device{}()))),
          files(folder.string()),
          device(files) {
        std::filesystem::create_directories(folder);
        write("two.wav", audio_test::wav(2.0));
        write("fanfare.ogg", fanfare());
        write("strange.mp3", {1, 2, 3, 4});
    }
    ~HeadlessAudio() override { std::filesystem::remove_all(folder); }
    // A real Ogg Vorbis clip of the game: 46,305 samples at 22,050 per second.
    static std::vector<uint8_t> fanfare() {
        std::ifstream in(LUDO_CONTENT_ROOT_FOR_TESTS "/Assets/Sounds/WinFanfare.ogg",
                         std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path folder;
    platform::Files files;
    HeadlessAudioDevice device;
};

TEST_F(HeadlessAudio, LengthsComeFromTheHeadersOrTheDefault) {
    EXPECT_DOUBLE_EQ(device.lengthOf("two.wav"), 2.0);
    EXPECT_DOUBLE_EQ(device.lengthOf("fanfare.ogg"), 46305.0 / 22050);
    EXPECT_DOUBLE_EQ(device.lengthOf("strange.mp3"), platform::headless::kDefaultTrackSeconds);
    EXPECT_DOUBLE_EQ(device.lengthOf("absent.wav"), 0.0);
}

TEST_F(HeadlessAudio, ATrackEndsAtItsLengthAndSaysSoOnce) {
    ASSERT_TRUE(device.playMusic("two.wav"));
    // 59 frames of 1/30 second come to about 1.967 seconds, just short of the track's 2.0.
    for (int f = 0; f < 59; ++f) device.advance(1.0 / 30);
    EXPECT_TRUE(device.musicPlaying());
    EXPECT_FALSE(device.takeMusicEnded());
    // The 60th frame reaches 2.0, and the extra 1e-9 makes up for rounding in the sum of sixty
    // thirtieths.
    device.advance(1.0 / 30 + 1e-9);
    EXPECT_FALSE(device.musicPlaying());
    EXPECT_TRUE(device.takeMusicEnded());
    // Taking the notice clears it, so one ending is never handled twice.
    EXPECT_FALSE(device.takeMusicEnded());
}

TEST_F(HeadlessAudio, PauseHoldsThePositionAndStopForgetsTheEnd) {
    ASSERT_TRUE(device.playMusic("two.wav"));
    device.advance(0.5);
    device.pauseMusic();
    // Far longer than the track, so a clock that ran during the pause would end it.
    device.advance(10);
    EXPECT_DOUBLE_EQ(device.position(), 0.5);
    EXPECT_FALSE(device.takeMusicEnded());
    device.resumeMusic();
    // 0.5 plus 2 passes the 2.0 end, so an ending is waiting when stopMusic() is called, and
    // stopping has to discard it.
    device.advance(2);
    device.stopMusic();
    EXPECT_FALSE(device.takeMusicEnded());
}

TEST_F(HeadlessAudio, AFileThatCannotBeReadFailsWithItsName) {
    EXPECT_FALSE(device.playMusic("absent.ogg"));
    EXPECT_NE(device.error().find("absent.ogg"), std::string::npos);
    EXPECT_FALSE(device.musicPlaying());
    // A clip fails by its return value as well, just as a track does.
    EXPECT_FALSE(device.playClip("absent.wav", 1));
}

// Random bytes or a cut file named .ogg are not played silently: the device reads them
// with the desktop's decoder and refuses them in its words. A real clip cut within its
// headers has pages that tell a length, so their look alone passed it.
TEST_F(HeadlessAudio, ABadOggVorbisFileFailsWithTheDesktopsError) {
    std::vector<uint8_t> noise(512);
    std::mt19937 random(7);
    for (auto& b : noise) b = static_cast<uint8_t>(random());
    write("noise.ogg", noise);
    auto cut = fanfare();
    cut.resize(40);
    write("cut.ogg", cut);
    auto cutInItsHeaders = fanfare();
    cutInItsHeaders.resize(3000);
    write("cut-in-its-headers.ogg", cutInItsHeaders);
    // Headers of the right shape with nothing a decoder can read behind them.
    write("only-headers.ogg", audio_test::oggVorbis(8000, 24000));
    for (const std::string name :
         {"noise.ogg", "cut.ogg", "cut-in-its-headers.ogg", "only-headers.ogg"}) {
        const std::string problem = ": not a readable Ogg Vorbis stream (decoder error ";
        EXPECT_FALSE(device.playMusic(name)) << name;
        EXPECT_EQ(device.error().rfind("cannot read the track " + name + problem, 0), 0u)
            << device.error();
        EXPECT_FALSE(device.musicPlaying());
        EXPECT_FALSE(device.playClip(name, 1));
        EXPECT_EQ(device.error().rfind("cannot read the clip " + name + problem, 0), 0u)
            << device.error();
        EXPECT_DOUBLE_EQ(device.lengthOf(name), 0.0);
    }
    EXPECT_TRUE(device.playMusic("fanfare.ogg"));  // a good one still plays
}

TEST_F(HeadlessAudio, TheRecordListsWhatWasAsked) {
    device.playMusic("two.wav");
    device.playClip("fanfare.ogg", 1);
    device.advance(0.25);
    device.pauseMusic();
    const auto r = device.record();
    EXPECT_EQ(r["track"], "two.wav");
    EXPECT_EQ(r["state"], "paused");
    EXPECT_DOUBLE_EQ(r["position"].get<double>(), 0.25);
    EXPECT_EQ(r["tracksStarted"], nlohmann::json({"two.wav"}));
    EXPECT_EQ(r["clipsPlayed"], nlohmann::json({"fanfare.ogg"}));
}

}  // namespace
