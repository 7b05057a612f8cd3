// AudioSource: a component that plays clips on the audio device's music channel, with
// set clip, play, pause, stop and is playing, and an ended notice: when its clip reaches
// its end by itself, the source runs its `onEnded` bindings (the same form as a button's
// click bindings), or starts the clip again when `loop` is set. A pause or a stop is not
// an end. The device has one music channel: a source that plays takes it over, and a
// source whose channel was taken counts as stopped from its next frame on. A run without
// an audio device plays silently.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/reflect/type_info.h"
#include "platform/reflect/type_registry.h"
#include "platform/ui/ui_widgets.h"

namespace platform {

class AudioDevice;

enum class AudioSourceState { Stopped, Playing, Paused };

class AudioSource : public Component {
  public:
    static const TypeInfo& typeInfo();
    const TypeInfo& type() const override { return typeInfo(); }

    AudioClip clip;            // what the next play plays
    bool playOnAwake = false;  // play `clip` when the scene starts
    bool loop = false;         // start the clip again when it ends
    std::vector<ClickBinding> onEnded;

    // Chooses the clip of the next play; what sounds now goes on until then.
    void setClip(const AudioClip& c) { clip = c; }
    // Resumes a paused clip that was not changed since; otherwise starts `clip` from its
    // beginning. A clip that cannot be played is logged and leaves the source stopped.
    // Without an audio device the source keeps its state in silence (said once in the
    // log); its clip then never ends.
    void play();
    // Pauses a playing clip; does nothing otherwise.
    void pause();
    // Stops; a later play starts from the beginning.
    void stop();
    bool isPlaying() const { return state_ == AudioSourceState::Playing; }
    AudioSourceState state() const { return state_; }

    void start() override;
    // Notices the end of the clip (or the loss of the channel to another source).
    void update() override;
    void onDestroy() override;

    // Operations for scene controls: "Play", "Pause", "Stop".
    void Play() { play(); }
    void Pause() { pause(); }
    void Stop() { stop(); }

  private:
    bool ownsChannel(const AudioDevice& device) const;
    AudioSourceState state_ = AudioSourceState::Stopped;
    AudioClip playing_;  // the clip last started, to tell a resume from a new play
    bool warnedSilent_ = false;
};

// Adds AudioSource to the registry.
void registerAudioTypes(TypeRegistry& registry);

}  // namespace platform
