/*
 * Records which match the player asked for and carries the menu's object into the match scene. A
 * mode button only writes settings that outlive the scene change; it loads nothing itself. On
 * waking, an object marks itself to survive and removes the surviving copies from earlier visits,
 * so each return to the menu hands over to the newest copy.
 */
#include "menu/main_menu_manager.h"

#include "platform/reflect/field_codec.h"
#include "platform/reflect/static_fields.h"

#include <vector>

#include "platform/core/app_services.h"
#include "platform/core/scene_graph.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/prefs/prefs_store.h"
#include "shared/seats.h"

namespace menu {

int& MainMenuManager::howManyPlayers(platform::Services& services) {
    // A reference into the engine's stored values: assigning through it, as chooseMode and the
    // custom match do, is how the mode is set.
    return services.statics.value<int>(kHowManyPlayersField);
}

const platform::TypeInfo& MainMenuManager::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<MainMenuManager>("MainMenuManager")
            .field("profileImgs", &MainMenuManager::profileImgs)
            .field("profileImgsPrfbs", &MainMenuManager::profileImgsPrfbs)
            .field("profileImg", &MainMenuManager::profileImg)
            .field("profileImgRed", &MainMenuManager::profileImgRed)
            .field("profileImgYellow", &MainMenuManager::profileImgYellow)
            .field("profileImgBlue", &MainMenuManager::profileImgBlue)
            .field("profileImgGreen", &MainMenuManager::profileImgGreen)
            .op("VsAi", &MainMenuManager::VsAi)
            .op("TwoPlayers", &MainMenuManager::TwoPlayers)
            .op("ThreePlayers", &MainMenuManager::ThreePlayers)
            .op("FourPlayers", &MainMenuManager::FourPlayers)
            .op("Quit", &MainMenuManager::Quit)
            .op("showBannerAds", &MainMenuManager::showBannerAds)
            .op("RateUs", &MainMenuManager::RateUs)
            .op("setUpProfile", &MainMenuManager::setUpProfile)
            .op("setUpProfileImg", &MainMenuManager::setUpProfileImg);
    return info;
}

void MainMenuManager::wake() {
    platform::SceneGraph& graph = services().graph;
    graph.markSurvive(object());
    // Every visit to the menu brings a new copy; the older ones go, so the name look-up
    // at match start always finds the live one.
    std::vector<platform::GameObject*> older;
    for (auto& root : graph.survivingRoots()) {
        root->walk([&](platform::GameObject& o) {
            // This object was marked as surviving just above, so the walk can meet it too and must
            // not list it for removal.
            if (&o == &object() || o.isDestroyed()) return;
            if (o.getComponent<MainMenuManager>()) older.push_back(&o);
        });
    }
    // Destroyed only after the walk has ended, so the roots and children being visited do not
    // change during the iteration.
    for (platform::GameObject* o : older) graph.destroy(*o);
}

void MainMenuManager::start() {
    if (services().prefs.hasKey(kProfileImgKey)) setUpProfileImg(0);
}

// All three settings are written on every choice because each outlasts a match. Without the seat
// reset, "Four players" chosen after a custom match would still carry that match's computer seats.
void MainMenuManager::chooseMode(int mode, int isAi) {
    services().prefs.setInt(kIsAiKey, isAi);
    howManyPlayers(services()) = mode;
    shared::chosenSeats(services()) = {};  // the mode buttons seat people (and "Play vs Computer")
}

void MainMenuManager::VsAi() {
    chooseMode(2, 1);
}
void MainMenuManager::TwoPlayers() {
    chooseMode(2, 0);
}
void MainMenuManager::ThreePlayers() {
    chooseMode(3, 0);
}
void MainMenuManager::FourPlayers() {
    chooseMode(4, 0);
}

void MainMenuManager::Quit() {
    // The object lives on in the match, so one control serves both scenes and the active scene's
    // name decides. After going back, the menu's fresh copy wakes and removes this one.
    if (services().scenes.activeSceneName() == kMenuScene)
        services().app.quit();
    else
        services().scenes.load(kMenuScene);
}

void MainMenuManager::RateUs() {
    services().app.openUrl(kStorePagePrefix + services().app.productName());
}

void MainMenuManager::showBannerAds() {
    auto ads = services().graph.findWithTag("AdsManager");
    if (!ads) throw platform::MissingReference("no object tagged \"AdsManager\"");
    // The operation is looked up by its name on the tagged object, so this code needs no ads type;
    // the name must match the one registered there.
    platform::callOperation(*ads, "showBannerAd", platform::Arg{});
}

}  // namespace menu
