/*
 * Keeps one shell object alive across scene loads and routes scene changes, the back key and store
 * pages through it. wake() replaces any older shell and records the new one in a slot held by the
 * engine's services; update() and LoadSceneByName() both consult that slot. start() then shows the
 * stored name and schedules the two profile savers, whose code is with the other profile
 * operations.
 */
#include "profile/app_shell.h"
#include "platform/reflect/field_codec.h"

#include "ads/ads_manager.h"
#include "platform/core/app_services.h"
#include "platform/core/input.h"
#include "platform/core/scene_graph.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/reflect/static_fields.h"

namespace profile {

// The slot lives in the services' statics, not in a C++ static, so two engines in one process each
// have their own shell. The reference is writable: wake() assigns through it.
platform::Handle<VexaGameManager>& VexaGameManager::instance(platform::Services& services) {
    return services.statics.value<platform::Handle<VexaGameManager>>(kInstanceField);
}

const platform::TypeInfo& VexaGameManager::typeInfo() {
    using V = VexaGameManager;
    // The track position fields are described along with MusicNames because they index it: a
    // position outside the list makes trackKey() throw when MusicBaseInfoSaver() runs. The
    // defaults use positions 0 to 11 of 15 names.
    static const platform::TypeInfo info =
        platform::TypeInfo::of<V>("VexaGameManager")
            .field("userNameInputField", &V::userNameInputField)
            .field("userName", &V::userName)
            .field("LevelTxt", &V::LevelTxt)
            .field("moneyTxt", &V::moneyTxt)
            .field("GemsTxt", &V::GemsTxt)
            .field("MusicBestTxts", &V::MusicBestTxts)
            .field("money", &V::money)
            .field("currentMusic", &V::currentMusic)
            .field("MusicNames", &V::MusicNames)
            .field("UPNbr", &V::UPNbr)
            .field("ShapeOfYouNbr", &V::ShapeOfYouNbr)
            .field("DespacitoNbr", &V::DespacitoNbr)
            .field("DetectiveConanNbr", &V::DetectiveConanNbr)
            .field("UptownFunkNbr", &V::UptownFunkNbr)
            .field("GANGNAMSTYLENbr", &V::GANGNAMSTYLENbr)
            .field("RoarNbr", &V::RoarNbr)
            .field("CountingStarsNbr", &V::CountingStarsNbr)
            .field("FadedNbr", &V::FadedNbr)
            .field("ShakeItOffNbr", &V::ShakeItOffNbr)
            .field("LeanOnNbr", &V::LeanOnNbr)
            .field("CheapThrillsNbr", &V::CheapThrillsNbr)
            .field("canvasSplash", &V::canvasSplash)
            .field("promotedTitleId", &V::promotedTitleId)
            .op("saveUserName", &V::saveUserName)
            .op("printKey", &V::printKey)
            .op("saveChosenPlayerMusic", &V::saveChosenPlayerMusic)
            .op("savePlayerMusicStats", &V::savePlayerMusicStats)
            .op("addGems", &V::addGems)
            .op("addMoney", &V::addMoney)
            .op("PlayerBaseInfoSaver", &V::PlayerBaseInfoSaver)
            .op("MusicBaseInfoSaver", &V::MusicBaseInfoSaver)
            .op("GetMoneyTxt", &V::GetMoneyTxt)
            .op("LoadXScene", &V::LoadXScene)
            .staticOp("LoadSceneByName", &V::LoadSceneByName)
            .op("splashOrMENU", &V::splashOrMENU)
            .op("RateUs", &V::RateUs)
            .op("openUrl", &V::openUrl)
            .op("showAds", &V::showAds);
    return info;
}

void VexaGameManager::wake() {
    if (VexaGameManager* older = instance(services()).get(); older && older != this) {
        // The newest shell wins; the older one goes with its object, so no stale copy of
        // the shell's scene is carried along.
        platform::GameObject& olderObject = older->object();
        // When both shells sit on one object, only the older component may go: destroying the
        // object would take this new shell with it.
        if (&olderObject == &object())
            services().graph.destroy(*older);
        else
            services().graph.destroy(olderObject);
    }
    // Recorded only after the older shell was read from the same slot; assigning first would lose
    // the handle needed to destroy it.
    instance(services()) = handleAs<VexaGameManager>();
    services().graph.markSurvive(object());
}

void VexaGameManager::start() {
    // The name label shows the saved name from the start, not only after a new save.
    if (userName) printKey();
    // The savers are asked for by name, and these strings match the op names in typeInfo(), so a
    // rename has to be made in both places. Rewards earned before the 2 seconds are up survive,
    // since the base profile skips keys that already exist.
    invoke("PlayerBaseInfoSaver", 2);
    invoke("MusicBaseInfoSaver", 3);
}

void VexaGameManager::update() {
    // Only the recorded shell answers, so one press is handled once even in the frame
    // in which a replaced shell is still on its way out.
    if (!services().input.backKeyDown() || instance(services()).get() != this) return;
    // Back leads to the shell's scene first and quits only from there, so leaving the app from
    // another scene takes two presses.
    if (services().scenes.activeSceneName() == kShellScene)
        services().app.quit();
    else
        LoadXScene(kShellScene);
}

void VexaGameManager::LoadXScene(std::string sceneName) {
    services().scenes.load(sceneName);
}

void VexaGameManager::LoadSceneByName(platform::Services& services, std::string sceneName) {
    // Class-wide: loads through the engine's live shell.
    auto& live = instance(services);
    // Tests the handle before using it, so a call made before any shell woke ends in an error that
    // names the requested scene.
    if (!live)
        throw platform::MissingReference("there is no live shell to load \"" + sceneName + "\"");
    live->LoadXScene(std::move(sceneName));
}

void VexaGameManager::splashOrMENU() {
    canvasSplash->setActive(true);
}

void VexaGameManager::RateUs() {
    services().app.openUrl(kStorePagePrefix + services().app.productName());
}

void VexaGameManager::openUrl(int) {
    services().app.openUrl(kStorePagePrefix + promotedTitleId);
}

void VexaGameManager::showAds() {
    // Takes the same path as the ad request that follows a gem or money reward, but stores no
    // reward.
    askForInterstitial();
}

}  // namespace profile
