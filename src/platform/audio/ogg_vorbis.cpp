/*
 * Wraps an stb_vorbis handle in an object that owns it: open() checks the stream before handing
 * out a decoder, read() pulls samples until it gives 0, and the destructor closes the handle.
 */
#include "platform/audio/ogg_vorbis.h"

#include <climits>

#include "platform/audio/internal/vorbis_api.h"

namespace platform {

std::unique_ptr<OggVorbisDecoder> OggVorbisDecoder::open(std::span<const uint8_t> bytes,
                                                         std::string& error) {
    // stb_vorbis takes the length as an int, which a larger size would not fit.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "too long for a sound";
        return nullptr;
    }
    int code = 0;
    stb_vorbis* decoder =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
    if (!decoder) {
        error = "not a readable Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    if (info.channels <= 0 || info.sample_rate == 0 || info.sample_rate > INT_MAX) {
        // No object owns the handle yet, so it is closed by hand.
        stb_vorbis_close(decoder);
        error = "an Ogg Vorbis stream without channels";
        return nullptr;
    }
    return std::unique_ptr<OggVorbisDecoder>(
        new OggVorbisDecoder(decoder, info.channels, static_cast<int>(info.sample_rate)));
}

OggVorbisDecoder::~OggVorbisDecoder() {
    stb_vorbis_close(decoder_);
}

int OggVorbisDecoder::read(int16_t* out, int frames) {
    if (frames <= 0) return 0;
    // The last argument counts samples, not frames: 1024 stereo frames pass 2048, and `out` must
    // hold that many.
    return stb_vorbis_get_samples_short_interleaved(decoder_, channels_, out, frames * channels_);
}

}  // namespace platform
