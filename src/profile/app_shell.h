// VexaGameManager: the app shell. It lives for the whole run once its scene has been
// loaded (the newest shell replaces an older one), keeps the player's profile (user
// name, base profile with first-run defaults, money and gem rewards, per-track best
// scores), watches the back key, loads scenes by name and opens store pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/core/services.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"
#include "shared/shared_names.h"

namespace profile {

using shared::kMenuScene;
using shared::kShellScene;
using shared::kStorePagePrefix;

inline const std::string kTrackScene = "Zentor 1";
// The store entry of the title that "More games" promotes (a setting of the shell).
inline const std::string kDefaultPromotedTitleId = "com.ludo.zentor";

class VexaGameManager : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    // The engine's live shell (a class-level field, one per engine); empty before its
    // first shell is created.
    static platform::Handle<VexaGameManager>& instance(platform::Services& services);
    static inline const std::string kInstanceField = "VexaGameManager.instance";

    // ---- profile (profile_store.cpp) ----
    // Stores the input's text as the user name (an empty text too), then shows it.
    void saveUserName();
    // Shows the stored user name.
    void printKey();
    // Remembers the chosen track and opens the track's scene.
    void saveChosenPlayerMusic(int musicNmbr);
    // Stores the chosen track, and a best score of 0 for the first track when it has none.
    void savePlayerMusicStats();
    // +5 gems / +5 money (never past the largest 32-bit value), then asks for an
    // interstitial ad. The reward is stored first and does not depend on the ad.
    void addGems();
    void addMoney();
    // On the first run writes the base profile; always refreshes the level, money and
    // gems labels.
    void PlayerBaseInfoSaver();
    // Writes the defaults of tracks that have none; refreshes the best-score labels.
    void MusicBaseInfoSaver();
    // Shows the stored money as at least eight digits ("00000005").
    void GetMoneyTxt();

    // ---- shell (app_shell.cpp) ----
    // Becomes the only live shell (an older shell goes, with its object) and carries
    // its object across scene loads.
    void wake() override;
    // Shows the stored user name, then asks for PlayerBaseInfoSaver in 2 s and
    // MusicBaseInfoSaver in 3 s.
    void start() override;
    // The back key: ends the app in "MainMenu", anywhere else loads "MainMenu".
    void update() override;

    void LoadXScene(std::string sceneName);
    // Loads through the engine's live shell; throws MissingReference when there is none.
    static void LoadSceneByName(platform::Services& services, std::string sceneName);
    void splashOrMENU();
    // Opens the game's own store page / the promoted title's store page.
    void RateUs();
    void openUrl(int urlNum);
    // Asks the ads component for an interstitial.
    void showAds();

    // Supplied by the shell's scene.
    platform::Handle<platform::TextInput> userNameInputField;
    platform::Handle<platform::Label> userName;
    platform::Handle<platform::Label> LevelTxt;
    platform::Handle<platform::Label> moneyTxt;
    platform::Handle<platform::Label> GemsTxt;
    std::vector<platform::Handle<platform::Label>> MusicBestTxts;
    int32_t currentMusic = 0;
    platform::Handle<platform::GameObject> canvasSplash;
    std::string promotedTitleId = kDefaultPromotedTitleId;

  private:
    friend struct ProfileFields;
    // The track key at a position; throws IndexOutOfRange outside the list.
    const std::string& trackKey(int position) const;
    void askForInterstitial();
    void addReward(const std::string& key);

    int32_t money = 0;
    std::vector<std::string> MusicNames = {
        "CONAN",        "UP",           "Despacito",     "ShapeOfYou",    "UptownFunk",
        "GANGNAMSTYLE", "Roar",         "CountingStars", "Faded",         "ShakeItOff",
        "LeanOn",       "CheapThrills", "Mustang",       "Pagani Huayra", "Megalovania"};
    // Positions in MusicNames of the twelve tracks that get defaults.
    int32_t UPNbr = 0, ShapeOfYouNbr = 1, DespacitoNbr = 2, DetectiveConanNbr = 3,
            UptownFunkNbr = 4, GANGNAMSTYLENbr = 5, RoarNbr = 6, CountingStarsNbr = 7, FadedNbr = 8,
            ShakeItOffNbr = 9, LeanOnNbr = 10, CheapThrillsNbr = 11;
};

}  // namespace profile
