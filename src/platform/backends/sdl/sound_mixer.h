// What the sound output plays, mixed on SDL's audio thread: one music track, decoded as
// it plays and converted by an SDL audio stream to the output's format, and up to
// kVoices short clips over it, held decoded in the output's format. The game thread
// changes what plays; the audio thread asks for samples through mix(). Both go
// through one lock, held only for the length of a mix or a change.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/backends/sdl/sound_source.h"

namespace platform::sdl {

// The output's format: 16-bit stereo at 44.1 kHz (SDL converts for the device itself).
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;

// A clip's samples in the output's format, interleaved.
using ClipSamples = std::vector<Sint16>;

class SoundMixer {
  public:
    static constexpr int kVoices = 16;

    SoundMixer() = default;
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // Plays `track` from where it stands, in place of the current one (which is dropped
    // without counting as ended). False, with nothing playing, when SDL cannot convert
    // its format.
    bool playMusic(std::unique_ptr<SoundSource> track);
    void setPaused(bool paused);
    void stopMusic();
    // True once after the track ran out by itself.
    bool takeMusicEnded();
    // Whether it ran out, without taking the news.
    bool musicEnded() const { return ended_.load(); }
    // Plays the clip over the music, on a free voice, else in place of the oldest one.
    void playClip(std::shared_ptr<const ClipSamples> clip);

    // Writes `frames` frames of output into `out` (the audio thread).
    void mix(Sint16* out, int frames);

  private:
    void dropMusic();
    // Adds up to `frames` frames of music into `sum`.
    void mixMusic(int* sum, int frames);

    std::mutex lock_;
    std::unique_ptr<SoundSource> track_;
    SDL_AudioStream* stream_ = nullptr;
    bool paused_ = false;
    bool drained_ = false;  // the track gave its last sample to the stream
    std::atomic<bool> ended_{false};
    struct Voice {
        std::shared_ptr<const ClipSamples> clip;
        size_t at = 0;
        unsigned started = 0;
    };
    std::array<Voice, kVoices> voices_;
    unsigned clipsStarted_ = 0;
    // Scratch for one mix, kept between calls.
    std::vector<int> sum_;
    std::vector<Uint8> decoded_;
    std::vector<Sint16> converted_;
};

// Decodes a whole sound into the output's format; nullptr, with the reason in `error`,
// when SDL cannot convert it.
std::shared_ptr<const ClipSamples> decodeClip(SoundSource& source, std::string& error);

}  // namespace platform::sdl
