// The profile operations of the shell: user name, base profile, rewards, tracks.
#include "ads/ads_manager.h"
#include "platform/core/errors.h"
#include "platform/core/services.h"
#include "platform/prefs/prefs_store.h"
#include "profile/app_shell.h"
#include "profile/money_text.h"
#include "profile/profile_keys.h"
#include "profile/valid_utf8.h"

namespace profile {

namespace {

// The tracks that get defaults, in the order they are processed: the field that holds
// the track's position in the key list, and the display name stored under its key.
struct TrackDefault {
    int32_t VexaGameManager::*position;
    const char* displayName;
};

}  // namespace

// Reaches the private position fields for the table below.
struct ProfileFields {
    static const std::array<TrackDefault, 12>& trackDefaults() {
        using V = VexaGameManager;
        static const std::array<TrackDefault, 12> table{{{&V::UPNbr, "Up"},
                                                         {&V::ShapeOfYouNbr, "Shape of You"},
                                                         {&V::DespacitoNbr, "Despacito"},
                                                         {&V::DetectiveConanNbr, "DetectiveConan"},
                                                         {&V::UptownFunkNbr, "Up town Funk"},
                                                         {&V::GANGNAMSTYLENbr, "GANGNAM STYLE"},
                                                         {&V::RoarNbr, "Roar"},
                                                         {&V::CountingStarsNbr, "Counting Stars"},
                                                         {&V::FadedNbr, "Faded"},
                                                         {&V::ShakeItOffNbr, "Shake It Off"},
                                                         {&V::LeanOnNbr, "Lean On"},
                                                         {&V::CheapThrillsNbr, "Cheap Thrills"}}};
        return table;
    }
};

const std::string& VexaGameManager::trackKey(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= MusicNames.size())
        throw platform::IndexOutOfRange("there is no track at position " +
                                        std::to_string(position) + " (of " +
                                        std::to_string(MusicNames.size()) + ")");
    return MusicNames[static_cast<size_t>(position)];
}

void VexaGameManager::saveUserName() {
    // Stored as valid UTF-8, so that the name always shows and prints.
    services().prefs.setString(kUserNameKey, withValidUtf8(userNameInputField->text));
    printKey();
}

void VexaGameManager::printKey() {
    // A name that an older version stored as typed is shown the same way, and left stored.
    userName->text = withValidUtf8(services().prefs.getString(kUserNameKey));
}

void VexaGameManager::saveChosenPlayerMusic(int musicNmbr) {
    currentMusic = musicNmbr;
    services().prefs.setInt(kChosenMusicKey, musicNmbr);
    LoadXScene(kTrackScene);
}

void VexaGameManager::savePlayerMusicStats() {
    platform::PrefsStore& prefs = services().prefs;
    prefs.setInt(kChosenMusicKey, currentMusic);
    // A best score is only ever started at 0, never lowered to it.
    const std::string bestKey = kBestPrefix + trackKey(0);
    if (!prefs.hasKey(bestKey)) prefs.setInt(bestKey, 0);
}

void VexaGameManager::addReward(const std::string& key) {
    platform::PrefsStore& prefs = services().prefs;
    prefs.setInt(key, saturatingAdd(prefs.getInt(key), kRewardStep));
    askForInterstitial();
}

void VexaGameManager::addGems() {
    addReward(kGemsKey);
}

void VexaGameManager::addMoney() {
    addReward(kMoneyKey);
}

void VexaGameManager::askForInterstitial() {
    ads::findAdsManager(services()).showInterstitialAd();
}

void VexaGameManager::PlayerBaseInfoSaver() {
    platform::PrefsStore& prefs = services().prefs;
    if (!prefs.hasKey(kFirstRunKey)) {
        // A default never replaces what the player earned before this first write (money
        // from the first seconds), and the marker lands with the defaults: a kill between
        // them would otherwise have them written again, over what was earned since.
        prefs.transaction([&] {
            for (const BaseValue& v : kBaseProfile)
                if (!prefs.hasKey(v.key)) prefs.setInt(v.key, v.value);
            prefs.setInt(kFirstRunKey, kFirstRunDone);
        });
    }
    LevelTxt->text = std::to_string(prefs.getInt(kLevelKey));
    moneyTxt->text = std::to_string(prefs.getInt(kMoneyKey));
    GemsTxt->text = std::to_string(prefs.getInt(kGemsKey));
}

void VexaGameManager::MusicBaseInfoSaver() {
    platform::PrefsStore& prefs = services().prefs;
    // One change for all tracks; a best score or favourite flag stored before its track's
    // name is kept.
    prefs.transaction([&] {
        for (const TrackDefault& track : ProfileFields::trackDefaults()) {
            const std::string& key = trackKey(this->*track.position);
            if (prefs.hasKey(key)) continue;  // a present track is never corrected
            prefs.setString(key, track.displayName);
            for (const std::string& prefix : {kBestPrefix, kFavoritePrefix})
                if (!prefs.hasKey(prefix + key)) prefs.setInt(prefix + key, 0);
        }
    });
    for (size_t j = 0; j < MusicBestTxts.size(); ++j) {
        platform::Label* label = MusicBestTxts[j].get();
        if (!label) continue;
        label->text =
            "Best: " + std::to_string(prefs.getInt(kBestPrefix + trackKey(static_cast<int>(j))));
    }
}

void VexaGameManager::GetMoneyTxt() {
    money = services().prefs.getInt(kMoneyKey);
    if (platform::Label* label = moneyTxt.get()) label->text = moneyText(money);
}

}  // namespace profile
