// Ogg Vorbis decoded from memory by the game's one decoder (stb_vorbis), into 16-bit
// samples. Both back ends read Ogg through it: the desktop plays a sound with it, and the
// headless device checks a sound with it, so a file that the desktop refuses is refused
// headless too, in the same words.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct stb_vorbis;

namespace platform {

class OggVorbisDecoder {
  public:
    // Reads the stream's three headers from `bytes`, which must outlive the decoder.
    // nullptr, with the reason in `error`, when they are not a whole Ogg Vorbis stream's
    // (random bytes, a file cut within them) or the stream has no channels.
    static std::unique_ptr<OggVorbisDecoder> open(std::span<const uint8_t> bytes,
                                                  std::string& error);
    ~OggVorbisDecoder();
    OggVorbisDecoder(const OggVorbisDecoder&) = delete;
    OggVorbisDecoder& operator=(const OggVorbisDecoder&) = delete;

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    // Decodes up to `frames` frames (interleaved, `channels()` samples each) into `out`;
    // the number decoded, 0 once the stream is over.
    int read(int16_t* out, int frames);

  private:
    OggVorbisDecoder(stb_vorbis* decoder, int channels, int rate)
        : decoder_(decoder), channels_(channels), rate_(rate) {}

    stb_vorbis* decoder_;
    int channels_, rate_;
};

}  // namespace platform
