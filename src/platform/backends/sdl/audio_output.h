// Opening the desktop's sound output, without SDL types, for the executable.
#pragma once

#include <functional>
#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/core/files.h"
#include "platform/core/log.h"

namespace platform::sdl {

// Whether a platform's sound is there before SDL is asked: a desktop's is looked for
// first (a sound card or a sound server), since SDL's search costs about a tenth of a
// second when there is none; a browser's Web Audio always is.
enum class SoundPresence { LookFirst, AlwaysThere };

// Opens the sound output: the default device, else (no sound device) SDL's dummy
// driver, which keeps the time of tracks but is silent, else a device that plays
// nothing. Says once in `log` when there is no sound. Never fails. `files` resolves the
// content paths of tracks and clips and must outlive the device.
std::shared_ptr<AudioDevice> openAudioDevice(const Files& files, Log& log,
                                             SoundPresence presence = SoundPresence::LookFirst);

// A sound output that opens the real one (openAudioDevice) when it is first used, or
// when open() is called: the window runner calls it once the first frame is on screen,
// so that starting the sound system never delays the first picture.
class DeferredAudioDevice : public AudioDevice {
  public:
    using Opener = std::function<std::shared_ptr<AudioDevice>()>;
    explicit DeferredAudioDevice(Opener opener) : opener_(std::move(opener)) {}

    // Opens the output now, if it is not open yet.
    void open() { device(); }
    bool opened() const { return real_ != nullptr; }

    bool playMusic(const std::string& path) override { return device().playMusic(path); }
    void pauseMusic() override { device().pauseMusic(); }
    void resumeMusic() override { device().resumeMusic(); }
    void stopMusic() override { device().stopMusic(); }
    bool musicPlaying() const override { return real_ && real_->musicPlaying(); }
    bool takeMusicEnded() override { return real_ && real_->takeMusicEnded(); }
    bool playClip(const std::string& path, float volume) override {
        return device().playClip(path, volume);
    }
    double lengthOf(const std::string& path) override { return device().lengthOf(path); }
    std::string error() const override { return real_ ? real_->error() : std::string(); }
    void advance(double dt) override {
        if (real_) real_->advance(dt);
    }

  private:
    AudioDevice& device() {
        if (!real_) real_ = opener_();
        return *real_;
    }
    Opener opener_;
    std::shared_ptr<AudioDevice> real_;
};

}  // namespace platform::sdl
