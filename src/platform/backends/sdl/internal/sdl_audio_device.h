// The desktop's audio output through SDL2_mixer: one music channel (a track played once
// to its end) and short clips on mixer channels. The music state (stopped, playing,
// paused) is kept here, because the mixer's own pause flag outlives a halt. A track that
// ends by itself is noticed on the mixer's thread and handed to the game thread through
// an atomic flag.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/backends/sdl/audio_output.h"
#include "platform/backends/sdl/internal/lazy_libraries.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace platform::sdl {

enum class MusicState { Stopped, Playing, Paused };

class SdlAudioDevice : public AudioDevice {
  public:
    // Use openAudioDevice (audio_output.h); this expects the mixer to be open.
    SdlAudioDevice(const MixerFunctions& mix, const Files& files, bool silent);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool playMusic(const std::string& path) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool musicPlaying() const override;
    bool takeMusicEnded() override;
    bool playClip(const std::string& path) override;
    void setMusicVolume(int volume) override;
    double lengthOf(const std::string& path) override;
    std::string error() const override { return error_; }

    // Whether sound goes to the dummy driver (no sound device on this machine).
    bool silent() const { return silent_; }

  private:
    void haltMusic();

    const MixerFunctions& mix_;
    const Files& files_;
    bool silent_;
    MusicState state_ = MusicState::Stopped;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> clips_;
    std::map<std::string, double> lengths_;
    std::string error_;
};

// An output that plays nothing but keeps the music state, for a machine where even the
// mixer's dummy driver cannot start. Tracks never end by themselves.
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
    bool playClip(const std::string& path) override;
    double lengthOf(const std::string&) override { return 0; }
    std::string error() const override { return error_; }

  private:
    const Files& files_;
    MusicState state_ = MusicState::Stopped;
    std::string error_;
};

}  // namespace platform::sdl
