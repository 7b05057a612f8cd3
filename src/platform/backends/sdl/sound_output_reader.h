// A sound read in the output's format (16-bit stereo at kOutputRate): the source's
// samples are made 16-bit stereo by an SDL audio stream at the source's own rate (a
// cheap conversion), then brought to the output's rate by the linear resampler.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/backends/sdl/linear_resampler.h"
#include "platform/backends/sdl/sound_source.h"

namespace platform::sdl {

// The output's format: 16-bit stereo at 44.1 kHz (SDL converts for the device itself).
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;

class SoundOutputReader {
  public:
    // nullptr, with SDL's reason in `error`, when SDL cannot convert the source's format.
    static std::unique_ptr<SoundOutputReader> open(std::unique_ptr<SoundSource> source,
                                                   std::string& error);
    ~SoundOutputReader();
    SoundOutputReader(const SoundOutputReader&) = delete;
    SoundOutputReader& operator=(const SoundOutputReader&) = delete;

    // Writes up to `frames` frames into `out`; fewer only once the sound is over.
    int read(Sint16* out, int frames);

  private:
    SoundOutputReader(std::unique_ptr<SoundSource> source, SDL_AudioStream* stream);
    // The next frame at the source's rate; false at the end.
    bool nextFrame(Sint16* frame);

    std::unique_ptr<SoundSource> source_;
    SDL_AudioStream* stream_;
    LinearResampler resampler_;
    std::vector<Uint8> decoded_;
    std::vector<Sint16> frames_;  // converted, waiting to be resampled
    size_t at_ = 0;               // the next of them, in samples
    bool drained_ = false;        // the source gave its last sample
};

}  // namespace platform::sdl
