/*
 * Plays short clips on the audio device and reports failures without disturbing the game. Clicks
 * arrive through the listener set in wake(), scene controls through Play() with a name, and both
 * end in play(), which works out the loudness and starts the clip. Other components reach the
 * instance through findSoundEffects().
 */
#include "presentation/sound_effects.h"
#include "platform/reflect/field_codec.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/core/facilities.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene_graph.h"
#include "platform/core/services.h"
#include "platform/ui/ui_widgets.h"
#include "settings/settings.h"

namespace presentation {

namespace {

struct Named {
    const char* name;
    platform::AudioClip SoundEffects::*clip;
};

// Both typeInfo() and Play() read this table, so one entry makes a clip settable as a field and
// playable by name.
constexpr Named kEffects[] = {
    {"dieRoll", &SoundEffects::dieRoll},     {"pieceStep", &SoundEffects::pieceStep},
    {"bringOut", &SoundEffects::bringOut},   {"capture", &SoundEffects::capture},
    {"reachHome", &SoundEffects::reachHome}, {"winFanfare", &SoundEffects::winFanfare},
    {"buttonTap", &SoundEffects::buttonTap}, {"emoteSent", &SoundEffects::emoteSent},
};

}  // namespace

const platform::TypeInfo& SoundEffects::typeInfo() {
    static const platform::TypeInfo info = [] {
        auto t = platform::TypeInfo::of<SoundEffects>("SoundEffects")
                     .field("volume", &SoundEffects::volume)
                     .op("Play", &SoundEffects::Play);
        for (const Named& e : kEffects) std::move(t).field(e.name, e.clip);
        return t;
    }();
    return info;
}

void SoundEffects::wake() {
    // The listener holds a handle instead of `this`, so a click that comes after the component is
    // gone plays nothing.
    auto self = handleAs<SoundEffects>();
    services().input.addClickListener(shared_from_this(), [self](platform::Button&) {
        if (SoundEffects* s = self.get()) s->play(s->buttonTap);
    });
}

void SoundEffects::play(const platform::AudioClip& clip) {
    if (clip.empty()) return;
    auto* device = services().facilities.find<platform::AudioDevice>();
    if (!device) return;
    // The scene's mix level for effects, times the player's setting (off: silent).
    const float level = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    // With volume 0.8 and a gain of 1 the clip plays at 0.8; a gain of 0 gives 0 and returns below
    // before the device is asked.
    const float v =
        level * static_cast<float>(settings::Settings::read(services().prefs).soundEffectGain());
    if (v <= 0) return;
    if (device->playClip(clip.path, v)) return;
    // insert() reports true only for a path not yet in the set, so a clip that fails on every step
    // logs one warning.
    if (failed_.insert(clip.path).second)
        services().log.warning("sound effect not played: " + device->error());
}

void SoundEffects::Play(std::string effect) {
    for (const Named& e : kEffects)
        if (effect == e.name) return play(this->*e.clip);
    services().log.warning("SoundEffects.Play: no effect named \"" + effect + "\"");
}

SoundEffects* findSoundEffects(platform::Component& asker) {
    SoundEffects* found = nullptr;
    asker.services().graph.walkActive([&](platform::GameObject& o) {
        // The first match is kept; the walk still visits the remaining objects but ignores them.
        if (!found && o.activeSelf()) found = o.getComponent<SoundEffects>();
    });
    return found;
}

}  // namespace presentation
