// The desktop's own sound path without a device: the game's Ogg Vorbis tracks decode to
// their full length in the output format, a track mixed to its end is reported ended
// once (a paused one does not move), clips add up over the music without wrapping
// round, and files that are not sound are refused with their path named.
#include "platform/backends/sdl/sound_mixer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/backends/sdl/linear_resampler.h"

#include "platform/audio/audio_length.h"
#include "support/audio_test_files.h"

namespace platform::sdl {
namespace {

namespace fs = std::filesystem;

// Drives the sound path by hand, with the test in the place of the audio device: a SoundSource
// opened from a path is either decoded whole into a clip or wrapped in a SoundOutputReader for
// music, and SoundMixer fills a buffer of interleaved 16-bit samples whenever mix is called. Time
// therefore passes only by the frames asked for, which makes lengths and endings countable.
// LinearResampler is tested alone on a made-up ramp.
const std::string kTrack = LUDO_CONTENT_ROOT_FOR_TESTS "/Assets/Music/EveningTea.ogg";

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SoundMixerTest : public ::testing::Test {
  protected:
    SoundMixerTest()
        : dir_(fs::temp_directory_path() / ("ludo-mixer-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
    }
    ~SoundMixerTest() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return path.string();
    }
    // A failed open is recorded without stopping the test and null is returned, so a caller must
    // check the pointer before using it.
    std::unique_ptr<SoundSource> open(const std::string& path) {
        std::string error;
        auto source = SoundSource::open(path, error);
        EXPECT_TRUE(source) << error;
        return source;
    }
    std::unique_ptr<SoundOutputReader> track(const std::string& path) {
        std::string error;
        auto reader = SoundOutputReader::open(open(path), error);
        EXPECT_TRUE(reader) << error;
        return reader;
    }
    fs::path dir_;
};

TEST_F(SoundMixerTest, AGameTrackDecodesToItsWholeLengthInTheOutputFormat) {
    const auto seconds = audioLengthSeconds(bytesOf(kTrack));
    ASSERT_TRUE(seconds);
    auto source = open(kTrack);
    ASSERT_TRUE(source);
    // The track is mono at 22050 frames a second, so reaching the output format takes a change of
    // channels or rate, not a plain copy.
    EXPECT_EQ(source->channels(), 1);
    EXPECT_EQ(source->rate(), 22050);
    std::string error;
    const auto clip = decodeClip(std::move(source), error);
    ASSERT_TRUE(clip) << error;
    // The clip holds one sample per channel for each frame, so its size is divided by the channel
    // count before it is turned into seconds.
    const double frames = static_cast<double>(clip->size()) / kOutputChannels;
    EXPECT_NEAR(frames / kOutputRate, *seconds, 0.005);
    EXPECT_TRUE(std::any_of(clip->begin(), clip->end(), [](Sint16 s) { return s > 1000; }))
        << "music, not silence";
}

TEST(LinearResampler, KeepsTheLengthAndDrawsLinesBetweenFrames) {
    struct Case {
        int from, to, frames;
    };
    // Rates going up, down and staying equal, an uneven ratio (8000 to 44100), and a single frame,
    // which has no neighbour to draw a line to.
    for (const Case c : {Case{22050, 44100, 1000}, Case{8000, 44100, 999}, Case{44100, 44100, 7},
                         Case{48000, 44100, 480}, Case{22050, 44100, 1}}) {
        LinearResampler resampler(c.from, c.to);
        int given = 0;
        // The source hands over one stereo frame per call and returns false once all are given.
        // Opposite slopes show up swapped channels; the largest value, 10 * 999 = 9990, fits a
        // Sint16.
        auto ramp = [&](Sint16* frame) {  // left rises by 10 a frame, right falls
            if (given == c.frames) return false;
            frame[0] = static_cast<Sint16>(10 * given);
            frame[1] = static_cast<Sint16>(-10 * given);
            ++given;
            return true;
        };
        // Room for ten output frames per input frame, above the steepest ratio here (44100 / 8000,
        // about 5.5), so the buffer never cuts the output short.
        std::vector<Sint16> out(2 * 10 * static_cast<size_t>(c.frames) + 64);
        const int made = resampler.run(out.data(), static_cast<int>(out.size() / 2), ramp);
        EXPECT_NEAR(made, static_cast<double>(c.frames) * c.to / c.from, 1.0) << c.from;
        for (int k = 0; k < made; ++k) {
            // Output frame k lies at k * from / to in the input: from 22050 to 44100, frame 1 is
            // at 0.5 and expects 5. Past the last input frame the value holds: frame 1999 would be
            // at 999.5 but is taken at 999, giving 9990.
            const double at = std::min(static_cast<double>(k) * c.from / c.to, c.frames - 1.0);
            EXPECT_NEAR(out[2 * k], 10 * at, 1.0) << c.from << " frame " << k;
            EXPECT_NEAR(out[2 * k + 1], -10 * at, 1.0) << c.from << " frame " << k;
        }
        EXPECT_EQ(resampler.run(out.data(), 4, ramp), 0) << "nothing after the end";
    }
}

TEST_F(SoundMixerTest, ATrackMixedToItsEndIsReportedOnceAndAPausedOneStandsStill) {
    const std::string path = write("half.wav", audio_test::wav(0.5, 8000));
    SoundMixer mixer;
    mixer.playMusic(track(path));
    std::vector<Sint16> out(1024 * kOutputChannels);
    mixer.setPaused(true);
    // 102400 frames in all, far more than half a second of sound, so a track that moved while
    // paused would have ended here.
    for (int i = 0; i < 100; ++i) mixer.mix(out.data(), 1024);
    EXPECT_FALSE(mixer.musicEnded()) << "paused: nothing played";
    mixer.setPaused(false);
    int buffers = 0;
    // The bound on buffers keeps a track that never ends from hanging the test.
    while (!mixer.musicEnded() && buffers < 1000) {
        mixer.mix(out.data(), 1024);
        ++buffers;
    }
    // An ending is only noticed in whole buffers, hence a tolerance of one buffer.
    EXPECT_NEAR(buffers * 1024.0 / kOutputRate, 0.5, 1024.0 / kOutputRate);
    // musicEnded only looks, as the loop above relies on; takeMusicEnded also clears the ending,
    // so the second call gives false.
    EXPECT_TRUE(mixer.takeMusicEnded());
    EXPECT_FALSE(mixer.takeMusicEnded());
    mixer.mix(out.data(), 1024);  // nothing left to play: silence, no second ending
    EXPECT_FALSE(mixer.musicEnded());
    // Stopping is no ending.
    mixer.playMusic(track(path));
    mixer.mix(out.data(), 1024);
    mixer.stopMusic();
    for (int i = 0; i < 50; ++i) mixer.mix(out.data(), 1024);
    EXPECT_FALSE(mixer.takeMusicEnded());
}

TEST_F(SoundMixerTest, ClipsAddUpAndClipAtTheLoudestSample) {
    SoundMixer mixer;
    // Longer than the 32 frames mixed, so both copies sound throughout: 30000 + 30000 = 60000 is
    // held at 32767, where a wrapped sum would be -5536.
    const auto loud = std::make_shared<ClipSamples>(64 * kOutputChannels, Sint16{30000});
    const auto soft = std::make_shared<ClipSamples>(16 * kOutputChannels, Sint16{1000});
    mixer.playClip(soft);
    std::vector<Sint16> out(32 * kOutputChannels);
    mixer.mix(out.data(), 32);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[16 * kOutputChannels], 0) << "a clip plays once";
    mixer.playClip(loud);
    mixer.playClip(loud);
    mixer.mix(out.data(), 32);
    EXPECT_EQ(out[0], 32767) << "clipped, not wrapped round";
}

TEST_F(SoundMixerTest, AClipPlaysAtItsOwnLoudnessWithinItsRange) {
    const auto clip = std::make_shared<ClipSamples>(8 * kOutputChannels, Sint16{1000});
    const struct {
        int percent;
        // Percentages outside 0 to 100 are brought to the nearer end: 250 plays as 100 and -5 as
        // silence.
        Sint16 expected;
    } cases[] = {{50, 500}, {100, 1000}, {0, 0}, {250, 1000}, {-5, 0}};
    for (const auto& c : cases) {
        // A new mixer for each case, so no earlier clip adds to the sample checked.
        SoundMixer mixer;
        mixer.playClip(clip, c.percent);
        std::vector<Sint16> out(8 * kOutputChannels);
        mixer.mix(out.data(), 8);
        EXPECT_EQ(out[0], c.expected) << c.percent << "%";
    }
}

TEST_F(SoundMixerTest, FilesThatAreNotSoundAreRefusedWithTheirPath) {
    const std::string text = write("notes.ogg", {'n', 'o', 't', ' ', 'o', 'g', 'g'});
    std::vector<uint8_t> cut = bytesOf(kTrack);
    // The first 60 bytes are those of a real track, so a file must be refused even when its
    // beginning is genuine.
    cut.resize(60);
    const std::string broken = write("cut.ogg", cut);
    for (const std::string& path : {text, broken, (dir_ / "missing.ogg").string()}) {
        std::string error;
        EXPECT_FALSE(SoundSource::open(path, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace platform::sdl
