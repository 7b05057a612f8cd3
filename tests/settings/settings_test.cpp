// The settings as stored values: defaults on an empty store (the game as it plays without
// settings), what a stored value reads as, and that only keys of our own are written.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/reflect/type_registry.h"
#include "settings/settings.h"

namespace {

using settings::Settings;

// The tests read `Settings` from in-memory stores and write them back through an engine. They pin
// the defaults of an empty store, the clamping of stored numbers, and a write that touches only
// prefixed keys of its own engine's store. Each case starts from a fresh store, so no value
// carries over from another.
TEST(Settings, AnEmptyStoreReadsAsTheGameWithoutSettings) {
    platform::MemoryPrefsStore prefs;
    const Settings s = Settings::read(prefs);
    EXPECT_TRUE(s.soundEffects);
    EXPECT_EQ(s.soundVolume, 100);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_FALSE(s.fastAnimations);
    EXPECT_TRUE(s.ads);
    EXPECT_FALSE(s.colourAid);
    EXPECT_EQ(s.animationTimeFactor(), 1.0);
    EXPECT_EQ(s.soundEffectGain(), 1.0);
    EXPECT_TRUE(prefs.all().empty()) << "reading writes nothing";
}

TEST(Settings, StoredValuesReadBackAndOutOfRangeOnesAreClamped) {
    struct Case {
        std::string key;
        int stored;
        int soundVolume, musicVolume;
        bool fast, ads;
    };
    // Each row stores one key, and the other columns must keep their defaults. Volumes are held to
    // 0 to 100, so -7 reads as 0 and 250 as 100; for a switch, 9 counts as on just as 1 does.
    const Case cases[] = {
        {settings::kSoundVolumeKey, 40, 40, 100, false, true},
        {settings::kSoundVolumeKey, -7, 0, 100, false, true},
        {settings::kMusicVolumeKey, 250, 100, 100, false, true},
        {settings::kMusicVolumeKey, 0, 100, 0, false, true},
        {settings::kFastAnimationsKey, 1, 100, 100, true, true},
        {settings::kFastAnimationsKey, 9, 100, 100, true, true},
        {settings::kAdsKey, 0, 100, 100, false, false},
    };
    for (const Case& c : cases) {
        platform::MemoryPrefsStore prefs;
        prefs.setInt(c.key, c.stored);
        const Settings s = Settings::read(prefs);
        EXPECT_EQ(s.soundVolume, c.soundVolume) << c.key << " " << c.stored;
        EXPECT_EQ(s.musicVolume, c.musicVolume) << c.key << " " << c.stored;
        EXPECT_EQ(s.fastAnimations, c.fast) << c.key << " " << c.stored;
        EXPECT_EQ(s.ads, c.ads) << c.key << " " << c.stored;
    }
    // A string where a number belongs reads as 0, like any absent integer of the store.
    platform::MemoryPrefsStore prefs;
    // The key is present, so the result is 0 and not the 100 that an empty store gives.
    prefs.setString(settings::kMusicVolumeKey, "loud");
    EXPECT_EQ(Settings::read(prefs).musicVolume, 0);
}

TEST(Settings, WritingKeepsToKeysOfOurOwnAndRaisesItsEnginesChangeCount) {
    platform::TypeRegistry types;
    platform::Engine engine(types, std::make_unique<platform::MemoryPrefsStore>(), ".");
    // A second engine shows that both the change count and the store belong to one engine.
    platform::Engine other(types, std::make_unique<platform::MemoryPrefsStore>(), ".");
    platform::PrefsStore& prefs = engine.prefs();
    // A key without the settings' prefix, which the write must leave as it is.
    prefs.setInt("isAi", 1);
    Settings s;
    s.fastAnimations = true;
    s.soundEffects = false;
    s.musicVolume = 30;
    const auto before = settings::changeCount(engine.services());
    s.write(engine.services());
    // Only a rise is required, so a write may raise the count by more than one.
    EXPECT_GT(settings::changeCount(engine.services()), before);
    EXPECT_EQ(settings::changeCount(other.services()), 0u) << "another engine's count";
    for (const auto& [key, value] : prefs.all())
        if (key != "isAi") {
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the key begins with the prefix.
            EXPECT_EQ(key.rfind(settings::kOwnKeyPrefix, 0), 0u) << key;
        }
    EXPECT_EQ(prefs.getInt("isAi"), 1);
    EXPECT_TRUE(other.prefs().all().empty());
    // Reading back from the store proves the values were saved. Fast animations halve the time
    // factor from 1.0 to 0.5, and switching effects off gives a gain of 0.0 although the test
    // never sets `soundVolume`.
    const Settings back = Settings::read(prefs);
    EXPECT_TRUE(back.fastAnimations);
    EXPECT_EQ(back.animationTimeFactor(), 0.5);
    EXPECT_EQ(back.soundEffectGain(), 0.0);
    EXPECT_EQ(back.musicVolume, 30);
}

}  // namespace
