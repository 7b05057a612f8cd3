// What the sound output plays, mixed on SDL's audio thread: one music track, decoded as
// it plays, and up to kVoices short clips over it, held decoded; both in the output's
// format (sound_output_reader.h). The game thread changes what plays; the audio thread
// asks for samples through mix(). Both go through one lock, held only for the length
// of a mix or a change.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backends/sdl/sound_output_reader.h"

namespace platform::sdl {

// A clip's samples in the output's format, interleaved.
using ClipSamples = std::vector<Sint16>;

class SoundMixer {
  public:
    static constexpr int kVoices = 16;

    // Plays `track` from its start, in place of the current one (which is dropped without
    // counting as ended).
    void playMusic(std::unique_ptr<SoundOutputReader> track);
    void setPaused(bool paused);
    void stopMusic();
    // The music's loudness, 0 (silent) to 100 (as decoded); clips keep theirs.
    void setMusicVolume(int percent);
    // True once after the track ran out by itself.
    bool takeMusicEnded();
    // Whether it ran out, without taking the news.
    bool musicEnded() const { return ended_.load(); }
    // Plays the clip over the music at `percent` of its loudness (0 to 100), on a free
    // voice, else in place of the oldest one.
    void playClip(std::shared_ptr<const ClipSamples> clip, int percent = 100);

    // Writes `frames` frames of output into `out` (the audio thread).
    void mix(Sint16* out, int frames);

  private:
    std::mutex lock_;
    std::unique_ptr<SoundOutputReader> track_;
    bool paused_ = false;
    int musicVolume_ = 100;
    std::atomic<bool> ended_{false};
    struct Voice {
        std::shared_ptr<const ClipSamples> clip;
        size_t at = 0;
        unsigned started = 0;
        int percent = 100;
    };
    std::array<Voice, kVoices> voices_;
    unsigned clipsStarted_ = 0;
    // Scratch for one mix, kept between calls.
    std::vector<int> sum_;
    std::vector<Sint16> music_;
};

// Decodes a whole sound into the output's format; nullptr, with the reason in `error`,
// when SDL cannot convert it.
std::shared_ptr<const ClipSamples> decodeClip(std::unique_ptr<SoundSource> source,
                                              std::string& error);

}  // namespace platform::sdl
