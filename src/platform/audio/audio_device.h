// The audio output of a back end: one music channel (a track from a file, played once
// to its end) and short sound clips. The desktop decodes and mixes them itself onto
// SDL's audio device; the headless back end simulates a track's length on the game clock.
#pragma once

#include <string>

namespace platform {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts the track at `path` (content-resolved) from its beginning. False, with the
    // reason in `error()`, when it cannot be read or played.
    virtual bool playMusic(const std::string& path) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool musicPlaying() const = 0;
    // True once after the current track reached its end by itself (not paused/stopped).
    virtual bool takeMusicEnded() = 0;
    // Loudness of the music channel, 0 (silent) to 100 (full, the default); values
    // outside are clamped. Kept across tracks.
    virtual void setMusicVolume(int volume) {
        musicVolume_ = volume < 0 ? 0 : volume > 100 ? 100 : volume;
    }
    int musicVolume() const { return musicVolume_; }
    // Plays a short clip over the music at `volume` (0 silent .. 1 as recorded; the music
    // keeps its own level). False when it cannot.
    virtual bool playClip(const std::string& path, float volume) = 0;
    // Length of a track or clip in seconds, 0 when unknown.
    virtual double lengthOf(const std::string& path) = 0;
    virtual std::string error() const = 0;
    // Advances simulated playback (headless) by dt seconds; the desktop ignores it.
    virtual void advance(double /*dt*/) {}

  private:
    int musicVolume_ = 100;
};

}  // namespace platform
