/*
 * Runs the settings screen and keeps the music channel at the stored volume. Each op that alters a
 * value goes through changeSettings, which reads the whole set from the store, alters one value,
 * writes the set back and fills the labels from the same struct. The audio device is reached by a
 * separate path: update() sees the raised change count, reads the music volume again and sets it
 * on the device, so the ops themselves never touch the device.
 */
#include "settings/settings_panel.h"
#include "platform/reflect/field_codec.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/core/facilities.h"
#include "platform/core/services.h"
#include "settings/back_key_closes.h"

namespace settings {

namespace {

std::string onOff(bool on) {
    return on ? "On" : "Off";
}

std::string percent(int volume) {
    return std::to_string(volume) + " %";
}

// Steps are cut at the ends and the cut part is not remembered: with a step of 10, 95 goes up to
// 100 and then down to 90.
int stepped(int volume, int by) {
    return std::clamp(volume + by, 0, kMaxVolume);
}

}  // namespace

const platform::TypeInfo& SettingsPanel::typeInfo() {
    using P = SettingsPanel;
    static const platform::TypeInfo info =
        platform::TypeInfo::of<P>("SettingsPanel")
            .op("OpenSettings", &P::OpenSettings)
            .op("CloseSettings", &P::CloseSettings)
            .op("ToggleSoundEffects", &P::ToggleSoundEffects)
            .op("SoundVolumeDown", &P::SoundVolumeDown)
            .op("SoundVolumeUp", &P::SoundVolumeUp)
            .op("MusicVolumeDown", &P::MusicVolumeDown)
            .op("MusicVolumeUp", &P::MusicVolumeUp)
            .op("ToggleAnimationSpeed", &P::ToggleAnimationSpeed)
            .op("ToggleAds", &P::ToggleAds)
            .op("ToggleColourAid", &P::ToggleColourAid)
            .op("ToggleAutoMove", &P::ToggleAutoMove)
            .field("panel", &P::panel)
            .field("soundEffectsValue", &P::soundEffectsValue)
            .field("soundVolumeValue", &P::soundVolumeValue)
            .field("musicVolumeValue", &P::musicVolumeValue)
            .field("animationSpeedValue", &P::animationSpeedValue)
            .field("adsValue", &P::adsValue)
            .field("colourAidValue", &P::colourAidValue)
            .field("autoMoveValue", &P::autoMoveValue);
    return info;
}

void SettingsPanel::OpenSettings() {
    // Read afresh at each opening, since the values may have been changed elsewhere; the labels
    // are filled before the panel is made active.
    showValues(Settings::read(services().prefs));
    panel->setActive(true);
}

void SettingsPanel::CloseSettings() {
    panel->setActive(false);
}

// One change rewrites every key, so the first one also stores the defaults of keys that were
// absent; from then on a new default in the struct no longer reaches that profile. The template's
// body is visible in this file only, so the calls that pass a lambda belong here as well.
template <class Change>
void SettingsPanel::changeSettings(Change change) {
    Settings s = Settings::read(services().prefs);
    change(s);
    s.write(services());  // a store that cannot keep it stops here: nothing shown
    showValues(s);
}

void SettingsPanel::ToggleSoundEffects() {
    changeSettings([](Settings& s) { s.soundEffects = !s.soundEffects; });
}
void SettingsPanel::SoundVolumeDown() {
    changeSettings([](Settings& s) { s.soundVolume = stepped(s.soundVolume, -kVolumeStep); });
}
void SettingsPanel::SoundVolumeUp() {
    changeSettings([](Settings& s) { s.soundVolume = stepped(s.soundVolume, kVolumeStep); });
}
void SettingsPanel::MusicVolumeDown() {
    changeSettings([](Settings& s) { s.musicVolume = stepped(s.musicVolume, -kVolumeStep); });
}
void SettingsPanel::MusicVolumeUp() {
    changeSettings([](Settings& s) { s.musicVolume = stepped(s.musicVolume, kVolumeStep); });
}
void SettingsPanel::ToggleAnimationSpeed() {
    changeSettings([](Settings& s) { s.fastAnimations = !s.fastAnimations; });
}
void SettingsPanel::ToggleAds() {
    changeSettings([](Settings& s) { s.ads = !s.ads; });
}
void SettingsPanel::ToggleColourAid() {
    changeSettings([](Settings& s) { s.colourAid = !s.colourAid; });
}
void SettingsPanel::ToggleAutoMove() {
    changeSettings([](Settings& s) { s.autoMove = !s.autoMove; });
}

void SettingsPanel::showValues(const Settings& s) {
    soundEffectsValue->text = onOff(s.soundEffects);
    soundVolumeValue->text = percent(s.soundVolume);
    musicVolumeValue->text = percent(s.musicVolume);
    animationSpeedValue->text = s.fastAnimations ? "Fast" : "Normal";
    adsValue->text = onOff(s.ads);
    colourAidValue->text = onOff(s.colourAid);
    // The one label a screen may lack, so it is tested before use.
    if (platform::Label* l = autoMoveValue.get()) l->text = onOff(s.autoMove);
}

void SettingsPanel::start() {
    closeWithBackKey(*this, panel);
}

void SettingsPanel::update() {
    // seenChange_ starts at the largest uint64_t, which a count rising from 0 does not equal, so
    // the first update loads the stored volume even when nothing has been written yet.
    if (seenChange_ != changeCount(services())) {
        seenChange_ = changeCount(services());
        musicVolume_ = Settings::read(services().prefs).musicVolume;
    }
    // The desktop's device may open after the first frame: checked every frame.
    auto* device = services().facilities.find<platform::AudioDevice>();
    // Compared with the device's own volume rather than a remembered one: a device that appears
    // later, or whose volume was altered elsewhere, is brought to the stored value on the next
    // update, and one that already matches is left alone.
    if (device && device->musicVolume() != musicVolume_) device->setMusicVolume(musicVolume_);
}

}  // namespace settings
