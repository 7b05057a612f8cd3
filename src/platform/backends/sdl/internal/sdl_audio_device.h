// The desktop's audio output: SDL's audio device fed by our own mixer (sound_mixer.h),
// one music channel (a track played once to its end) and short clips over it. Ogg
// Vorbis and WAV files are decoded by the back end itself, so no library beyond SDL
// and its sound server's is loaded. The music state (stopped, playing, paused) is kept
// here; a track that ends by itself is noticed on the audio thread and handed to the
// game thread through an atomic flag.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/backends/sdl/audio_output.h"
#include "platform/backends/sdl/sound_mixer.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace platform::sdl {

enum class MusicState { Stopped, Playing, Paused };

class SdlAudioDevice : public AudioDevice {
  public:
    // Use openAudioDevice (audio_output.h); this expects SDL's audio to be started and
    // opens its device, failing (ok() false) when it cannot.
    SdlAudioDevice(const Files& files, bool silent);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Whether the output device opened; the reason in error() when not.
    bool ok() const { return device_ != 0; }

    bool playMusic(const std::string& path) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool musicPlaying() const override;
    bool takeMusicEnded() override;
    bool playClip(const std::string& path, float volume) override;
    void setMusicVolume(int volume) override;
    double lengthOf(const std::string& path) override;
    std::string error() const override { return error_; }

    // Whether sound goes to the dummy driver (no sound device on this machine).
    bool silent() const { return silent_; }

  private:
    const Files& files_;
    bool silent_;
    MusicState state_ = MusicState::Stopped;
    SoundMixer mixer_;
    SDL_AudioDeviceID device_ = 0;
    std::map<std::string, std::shared_ptr<const ClipSamples>> clips_;
    std::map<std::string, double> lengths_;
    std::string error_;
};

// An output that plays nothing but keeps the music state, for a machine where even the
// dummy audio driver cannot start. Tracks never end by themselves.
class SilentAudioDevice : public AudioDevice {
  public:
    explicit SilentAudioDevice(const Files& files) : files_(files) {}
    bool playMusic(const std::string& path) override;
    void pauseMusic() override {
        if (state_ == MusicState::Playing) state_ = MusicState::Paused;
    }
    void resumeMusic() override {
        if (state_ == MusicState::Paused) state_ = MusicState::Playing;
    }
    void stopMusic() override { state_ = MusicState::Stopped; }
    bool musicPlaying() const override { return state_ == MusicState::Playing; }
    bool takeMusicEnded() override { return false; }
    bool playClip(const std::string& path, float volume) override;
    double lengthOf(const std::string&) override { return 0; }
    std::string error() const override { return error_; }

  private:
    const Files& files_;
    MusicState state_ = MusicState::Stopped;
    std::string error_;
};

}  // namespace platform::sdl
