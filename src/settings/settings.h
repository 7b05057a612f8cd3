// The player's settings: sound effects, music volume, animation speed, ads, the
// colour-blind aid and the automatic move of a lone movable piece, kept in the preferences store
// under keys of their own. An absent key reads as its default, and the defaults are the game as it
// plays without settings, so a profile that never opened the settings screen plays exactly as
// before.
//
// Readers (the sound effects, the radio, the match, the ads) call Settings::read each time
// they need a value, or compare their engine's changeCount with the one they last saw.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/services.h"
#include "platform/prefs/prefs_store.h"

namespace settings {

inline const std::string kSoundEffectsKey = "ludo.settings.soundEffects";      // 1 on, 0 off
inline const std::string kSoundVolumeKey = "ludo.settings.soundVolume";        // 0..100
inline const std::string kMusicVolumeKey = "ludo.settings.musicVolume";        // 0..100
inline const std::string kFastAnimationsKey = "ludo.settings.fastAnimations";  // 1 fast
inline const std::string kAdsKey = "ludo.settings.ads";                        // 1 on, 0 off
inline const std::string kColourAidKey = "ludo.settings.colourAid";            // 1 on
inline const std::string kAutoMoveKey = "ludo.settings.autoMove";              // 1 on
// Every key of ours starts with this (the behaviour comparison leaves them out).
inline const std::string kOwnKeyPrefix = "ludo.";

inline constexpr int kMaxVolume = 100;
inline constexpr int kVolumeStep = 10;

struct Settings {
    bool soundEffects = true;
    int soundVolume = kMaxVolume;
    int musicVolume = kMaxVolume;
    bool fastAnimations = false;
    bool ads = true;
    bool colourAid = false;
    // "Move automatically when only one piece can move": a person's only movable piece
    // moves by itself once the pieces that may move are shown.
    bool autoMove = false;

    // Absent keys give the defaults; a stored value out of range is clamped to it.
    static Settings read(const platform::PrefsStore& prefs);
    // Writes every value into the engine's store (the settings screen writes after each
    // change) and raises that engine's change count. Throws platform::PrefsError when the
    // store cannot keep it.
    void write(platform::Services& services) const;

    // Durations of a piece's move and of the wait before the movable pieces are
    // highlighted: 1 at normal speed, 0.5 when fast.
    double animationTimeFactor() const { return fastAnimations ? 0.5 : 1.0; }
    // The sound-effect gain the mixer should use, 0..1 (0 when effects are off).
    double soundEffectGain() const { return soundEffects ? soundVolume / 100.0 : 0.0; }
};

// Raised by every write of the engine's settings; readers that cache a value re-read
// when it moved on. One count per engine.
uint64_t changeCount(platform::Services& services);

}  // namespace settings
