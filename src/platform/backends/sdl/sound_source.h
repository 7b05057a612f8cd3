// A sound file read as it plays. Ogg Vorbis is decoded by the game's decoder
// (audio/ogg_vorbis.h) straight from the file mapped into memory, a block at a time, into
// 16-bit samples; a RIFF WAVE file is
// read whole by SDL, since its samples are stored as they play. Either way the samples
// come out interleaved, in the source's own format, channel count and rate; the mixer
// converts them to the output's.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace platform::sdl {

class SoundSource {
  public:
    // Opens the file at `path` (a file system path); nullptr, with the reason in `error`,
    // when it cannot be read or is neither Ogg Vorbis nor WAV.
    static std::unique_ptr<SoundSource> open(const std::string& path, std::string& error);

    virtual ~SoundSource() = default;
    virtual SDL_AudioFormat format() const = 0;
    virtual int channels() const = 0;
    virtual int rate() const = 0;
    // Writes up to `bytes` bytes of samples (whole frames) into `out`; the number written,
    // 0 once the sound is over.
    virtual int read(Uint8* out, int bytes) = 0;
};

}  // namespace platform::sdl
