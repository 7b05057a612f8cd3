// The headless back end's audio output: nothing sounds, but a track takes its length on
// the game clock (the engine advances it every frame), so it ends, and reports its end,
// as it would on a speaker. A track's length comes from its file's headers (WAV or Ogg
// Vorbis), or is kDefaultTrackSeconds for a file of another kind; an Ogg file is opened by
// the desktop's decoder (audio/ogg_vorbis.h), so one that the desktop refuses is refused
// here, in its words. Everything asked of it is recorded for the runner's dump under
// "audio".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/files.h"
#include "platform/engine/engine.h"
#include "platform/reflect/json_fwd.h"

namespace platform::headless {

inline constexpr double kDefaultTrackSeconds = 60.0;

class HeadlessAudioDevice : public AudioDevice {
  public:
    // `files` reads the tracks and clips and must outlive the device.
    explicit HeadlessAudioDevice(const Files& files) : files_(files) {}

    // False, with the reason in error(), when the file cannot be read.
    bool playMusic(const std::string& path) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool musicPlaying() const override { return state_ == State::Playing; }
    bool takeMusicEnded() override;
    bool playClip(const std::string& path, float volume) override;
    // The length from the file's headers, kDefaultTrackSeconds when they tell none, 0 when
    // the file cannot be read or is a bad Ogg Vorbis file.
    double lengthOf(const std::string& path) override;
    std::string error() const override { return error_; }
    // Moves the playing track on by dt seconds; at its length it stops and reports its end.
    void advance(double dt) override;

    // The current track, its state ("stopped", "playing", "paused"), position and length,
    // every track started and every clip played, in order; the music volume when it is
    // not the full default.
    nlohmann::json record() const;
    double position() const { return position_; }
    const std::string& track() const { return track_; }

  private:
    enum class State { Stopped, Playing, Paused };
    // Reads the file and learns its length; false, with error() naming the `kind`
    // ("track", "clip") and the path, when it cannot be read or is a bad Ogg Vorbis file.
    bool load(const std::string& path, const char* kind, double& seconds);

    const Files& files_;
    State state_ = State::Stopped;
    std::string track_;
    double position_ = 0, length_ = 0;
    bool ended_ = false;
    std::map<std::string, double> lengths_;
    std::vector<std::string> tracksStarted_, clipsPlayed_;
    std::string error_;
};

// Installs a headless audio device in the engine and its record in the dump.
void installHeadlessAudio(Engine& engine);

}  // namespace platform::headless
