/*
 * Moves the settings between a struct and the preferences store, and counts the writes. read()
 * starts from a default Settings and passes its values as fallbacks, so the defaults are kept in
 * one place, the struct. write() raises the count that changeCount() returns, by which ColourAid
 * and SettingsPanel notice that what they last applied may be old.
 */
#include "settings/settings.h"

#include <algorithm>

#include "platform/core/facilities.h"

namespace settings {

namespace {

// The engine's own, as a facility of this type.
struct SettingsWrites {
    uint64_t count = 0;
};

// With bounds 0 and 100 a stored 130 reads as 100 and -5 as 0; the fallback is returned unclamped.
int readInt(const platform::PrefsStore& prefs, const std::string& key, int fallback, int lo,
            int hi) {
    if (!prefs.hasKey(key)) return fallback;
    return std::clamp(static_cast<int>(prefs.getInt(key)), lo, hi);
}

bool readFlag(const platform::PrefsStore& prefs, const std::string& key, bool fallback) {
    // The clamp comes before the test, so a stored 7 reads as on and -1 as off.
    return readInt(prefs, key, fallback ? 1 : 0, 0, 1) == 1;
}

}  // namespace

Settings Settings::read(const platform::PrefsStore& prefs) {
    Settings s;
    s.soundEffects = readFlag(prefs, kSoundEffectsKey, s.soundEffects);
    s.soundVolume = readInt(prefs, kSoundVolumeKey, s.soundVolume, 0, kMaxVolume);
    s.musicVolume = readInt(prefs, kMusicVolumeKey, s.musicVolume, 0, kMaxVolume);
    s.fastAnimations = readFlag(prefs, kFastAnimationsKey, s.fastAnimations);
    s.ads = readFlag(prefs, kAdsKey, s.ads);
    s.colourAid = readFlag(prefs, kColourAidKey, s.colourAid);
    s.autoMove = readFlag(prefs, kAutoMoveKey, s.autoMove);
    return s;
}

void Settings::write(platform::Services& services) const {
    // Raised before the store is touched, so if a setInt throws midway the readers still look
    // again at what was kept.
    ++services.facilities.state<SettingsWrites>().count;
    platform::PrefsStore& prefs = services.prefs;
    prefs.setInt(kSoundEffectsKey, soundEffects ? 1 : 0);
    prefs.setInt(kSoundVolumeKey, std::clamp(soundVolume, 0, kMaxVolume));
    prefs.setInt(kMusicVolumeKey, std::clamp(musicVolume, 0, kMaxVolume));
    prefs.setInt(kFastAnimationsKey, fastAnimations ? 1 : 0);
    prefs.setInt(kAdsKey, ads ? 1 : 0);
    prefs.setInt(kColourAidKey, colourAid ? 1 : 0);
    prefs.setInt(kAutoMoveKey, autoMove ? 1 : 0);
}

uint64_t changeCount(platform::Services& services) {
    return services.facilities.state<SettingsWrites>().count;
}

}  // namespace settings
