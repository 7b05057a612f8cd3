/*
 * Runs a small state machine for each source over the device's single music channel. A successful
 * play() records the source as the channel's owner, and pausing, stopping, updating and
 * destruction touch the device only while that record still names the source, so one source cannot
 * silence another's track. update() polls the device and turns a track's end into a restart or a
 * run of the onEnded bindings.
 */
#include "platform/audio/audio_source.h"
#include "platform/reflect/field_codec.h"

#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/core/facilities.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/services.h"

namespace platform {

namespace {

// The source that started what the music channel plays now: one per engine, as a
// facility of this type. It names the device too, and the weak reference empties when
// the source goes.
struct ChannelOwner {
    const AudioDevice* device = nullptr;
    std::weak_ptr<Component> source;
};

ChannelOwner& channelOwner(Services& services) {
    return services.facilities.state<ChannelOwner>();
}

const char* stateName(AudioSourceState s) {
    switch (s) {
        case AudioSourceState::Playing:
            return "playing";
        case AudioSourceState::Paused:
            return "paused";
        case AudioSourceState::Stopped:
            break;
    }
    return "stopped";
}

}  // namespace

const TypeInfo& AudioSource::typeInfo() {
    static const TypeInfo info =
        TypeInfo::of<AudioSource>("AudioSource")
            .field("clip", &AudioSource::clip)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("loop", &AudioSource::loop)
            .field("onEnded", &AudioSource::onEnded)
            .property(
                "state",
                [](const Component& c) -> nlohmann::json {
                    return stateName(static_cast<const AudioSource&>(c).state());
                },
                [](Component&, const nlohmann::json&, const RefResolver&) {
                    throw InvalidArgument("the state follows play, pause and stop");
                })
            .op("Play", &AudioSource::Play)
            .op("Pause", &AudioSource::Pause)
            .op("Stop", &AudioSource::Stop);
    return info;
}

void registerAudioTypes(TypeRegistry& registry) {
    registry.add(AudioSource::typeInfo());
}

bool AudioSource::ownsChannel(const AudioDevice& device) const {
    const ChannelOwner& owner = channelOwner(services());
    // An expired reference locks to null, which never equals `this`, so a record left behind by a
    // destroyed source gives the channel to nobody.
    return owner.device == &device && owner.source.lock().get() == this;
}

void AudioSource::play() {
    AudioDevice* device = services().facilities.find<AudioDevice>();
    // Resuming needs the same clip and a channel still held: once another source has started a
    // track, resumeMusic() would act on that one, so the clip starts over instead. Without a
    // device there is no channel to lose.
    if (state_ == AudioSourceState::Paused && clip == playing_ &&
        (!device || ownsChannel(*device))) {
        if (device) device->resumeMusic();
        state_ = AudioSourceState::Playing;
        return;
    }
    // Set before the attempts below, so that a file the device refuses leaves the source stopped.
    state_ = AudioSourceState::Stopped;
    if (clip.empty()) {
        services().log.warning("AudioSource on '" + object().name() + "': no clip to play");
        return;
    }
    if (!device) {
        // No sound output in this run: the source keeps its state, in silence.
        if (!warnedSilent_)
            services().log.warning("AudioSource on '" + object().name() +
                                   "': no audio output, playing silently");
        warnedSilent_ = true;
    } else if (!device->playMusic(clip.path)) {
        services().log.error("AudioSource on '" + object().name() + "': " + device->error());
        return;
    } else {
        // Replacing the record is all that tells the former owner, whose ownsChannel() is false
        // from here on.
        channelOwner(services()) = {device, weak_from_this()};
    }
    playing_ = clip;
    state_ = AudioSourceState::Playing;
}

void AudioSource::pause() {
    if (state_ != AudioSourceState::Playing) return;
    AudioDevice* device = services().facilities.find<AudioDevice>();
    // A source that lost the channel earlier in this frame still becomes Paused here, but the new
    // owner's track plays on; its next play() then starts from the beginning.
    if (device && ownsChannel(*device)) device->pauseMusic();
    state_ = AudioSourceState::Paused;
}

void AudioSource::stop() {
    if (state_ == AudioSourceState::Stopped) return;
    AudioDevice* device = services().facilities.find<AudioDevice>();
    if (device && ownsChannel(*device)) device->stopMusic();
    state_ = AudioSourceState::Stopped;
}

void AudioSource::start() {
    // The test for an empty clip keeps a source without one from logging play()'s warning at every
    // scene start.
    if (playOnAwake && !clip.empty()) play();
}

void AudioSource::update() {
    if (state_ != AudioSourceState::Playing) return;
    AudioDevice* device = services().facilities.find<AudioDevice>();
    if (!device) return;
    if (!ownsChannel(*device)) {
        state_ = AudioSourceState::Stopped;  // another source took the channel over
        return;
    }
    bool ended = device->takeMusicEnded();
    if (!ended && device->musicPlaying()) return;
    if (!ended) ended = device->takeMusicEnded();  // it may have ended between the two asks
    // Set before the bindings run, so a handler that calls play() leaves the source Playing;
    // setting it afterwards would overwrite that.
    state_ = AudioSourceState::Stopped;
    // The channel went quiet without reporting an end, which counts as a stop: no loop and no
    // bindings.
    if (!ended) return;
    if (loop) {
        // play() reads `clip`, not `playing_`, so a clip set while the old one sounded takes over
        // at this point.
        play();
        return;
    }
    runBindings(onEnded, *this, "ended");
}

void AudioSource::onDestroy() {
    // The music of a source ends with it (leaving a scene ends its radio).
    if (state_ == AudioSourceState::Stopped) return;
    if (AudioDevice* device = services().facilities.find<AudioDevice>();
        device && ownsChannel(*device))
        device->stopMusic();
    state_ = AudioSourceState::Stopped;
}

}  // namespace platform
