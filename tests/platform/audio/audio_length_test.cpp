// Reading a sound file's playing time from its headers (WAV and Ogg Vorbis).
#include <gtest/gtest.h>

#include <optional>

#include "platform/audio/audio_length.h"
#include "platform/core/files.h"
#include "support/audio_test_files.h"

namespace {

// An empty want means the reader must report no length at all, which is a different outcome from a
// length of zero.
struct LengthCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::optional<double> want;
};

// The min keeps resize from growing the buffer: asking to keep more than there is returns the
// bytes unchanged, not padded with zeros.
std::vector<uint8_t> cut(std::vector<uint8_t> b, size_t keep) {
    b.resize(std::min(keep, b.size()));
    return b;
}

// The index is not checked, so `at` must lie inside the buffer.
std::vector<uint8_t> withByte(std::vector<uint8_t> b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
}

class AudioLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(AudioLength, ReadsTheHeaders) {
    const auto& c = GetParam();
    const auto got = platform::audioLengthSeconds(c.bytes);
    // ASSERT leaves the test on a mismatch, so below this line `got` holds a value whenever `want`
    // does.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (c.want) {
        EXPECT_NEAR(*got, *c.want, 1e-9);
    }
}

// The 100 sample bytes kept after the 44-byte header give 1.0 second, so these WAVs run at 100
// bytes per second. Bytes 28 and 29 are the low half of the byte rate, and clearing them leaves
// nothing to divide by. For Ogg, 66150 samples at 22050 per second give 3.0, and byte 29 is the
// first letter of the codec's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioLength,
    ::testing::Values(
        LengthCase{"Wav", audio_test::wav(2.5), 2.5},
        // A file cut inside its samples counts what is there.
        LengthCase{"WavCutInTheSamples", cut(audio_test::wav(2.0), 44 + 100), 1.0},
        LengthCase{"WavCutBeforeTheData", cut(audio_test::wav(2.0), 30), std::nullopt},
        LengthCase{"WavWithoutByteRate", withByte(withByte(audio_test::wav(1.0), 28, 0), 29, 0),
                   std::nullopt},
        LengthCase{"OggVorbis", audio_test::oggVorbis(22050, 22050 * 3), 3.0},
        LengthCase{"OggCutInTheIdentification", cut(audio_test::oggVorbis(22050, 100), 40),
                   std::nullopt},
        LengthCase{"OggOfAnotherCodec", withByte(audio_test::oggVorbis(22050, 100), 29, 'X'),
                   std::nullopt},
        LengthCase{"NotASoundFile", std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'},
                   std::nullopt},
        LengthCase{"Empty", std::vector<uint8_t>{}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs on the real content files, so replacing a track with one outside these limits fails here.
TEST(AudioLength, TheRadioTracksLastBetweenThirtyAndNinetySeconds) {
    const platform::Files files(LUDO_CONTENT_ROOT_FOR_TESTS);
    for (const char* track : {"Assets/Music/SunnyCourtyard.ogg", "Assets/Music/EveningTea.ogg",
                              "Assets/Music/MarbleRace.ogg"}) {
        const auto file = files.readAll(track);
        ASSERT_TRUE(file.ok()) << file.error;
        const auto seconds = platform::audioLengthSeconds(file.bytes);
        ASSERT_TRUE(seconds.has_value()) << track;
        EXPECT_GE(*seconds, 30.0) << track;
        EXPECT_LE(*seconds, 90.0) << track;
    }
}

}  // namespace
