// Match start: what the match scene looks like before the first roll, by mode.
#include "match/game_manager.h"
#include "menu/main_menu_manager.h"
#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/core/scene_graph.h"
#include "platform/core/services.h"
#include "platform/prefs/prefs_store.h"

namespace match {

// The menu's player count serves as the mode, so 2, 3 or 4 is also the number of colours in play.
int GameManager::matchMode(platform::Services& services) {
    return menu::MainMenuManager::howManyPlayers(services);
}

void GameManager::start() {
    const int mode = matchMode();
    // Profile panels of the colours that sit out.
    if (mode == 3) colour_(Colour::Green).profile->setActive(false);
    if (mode == 2) {
        colour_(Colour::Blue).profile->setActive(false);
        colour_(Colour::Yellow).profile->setActive(false);
    }
    platform::PrefsStore& prefs = services().prefs;
    // With no stored mark, isAi keeps the value it already had. The ways out of a match store 0
    // and leave the key in place.
    if (prefs.hasKey(kIsAiKey)) {
        isAi = prefs.getInt(kIsAiKey);
        services().log.info(std::to_string(isAi));
    }
    services().app.setVSyncCount(1);
    services().app.setTargetFrameRate(30);
    randNo.emplace(services().random);
    for (auto& face : diceFaces_) face->setActive(false);
    // Homes are read while the pieces still stand where the scene put them. Read after a restore,
    // a piece out on the path would take its square for its home.
    for (Colour c : {Colour::Red, Colour::Green, Colour::Yellow, Colour::Blue})
        for (auto& p : colour_(c).pieces) p.home = p.piece->position();
    for (auto& slot : colours_)
        for (auto& p : slot.pieces) p.border->setActive(false);
    // restoreSaved only switches announced screens on, never off, so it counts on all of them
    // being hidden first.
    for (auto& slot : colours_) slot.screen->setActive(false);

    // Red opens in all three modes; any other value leaves turn_ and the frames untouched.
    switch (mode) {
        case 4:
            turn_ = Colour::Red;
            moveDieTo(Colour::Red);
            for (Colour c : kColours) colour_(c).frame->setActive(c == Colour::Red);
            break;
        case 3:
            turn_ = Colour::Red;
            colour_(Colour::Yellow).frame->setActive(false);
            colour_(Colour::Red).frame->setActive(true);
            colour_(Colour::Blue).frame->setActive(false);
            moveDieTo(Colour::Red);
            // Green's pieces are hidden, not removed, so loops over all four colours, such as the
            // one in saveMatch, still find its slots.
            for (auto& p : colour_(Colour::Green).pieces) p.piece->setActive(false);
            break;
        case 2:
            turn_ = Colour::Red;
            colour_(Colour::Red).frame->setActive(true);
            colour_(Colour::Green).frame->setActive(false);
            for (Colour c : {Colour::Blue, Colour::Yellow})
                for (auto& p : colour_(c).pieces) p.piece->setActive(false);
            break;
        default:
            break;
    }

    // Random avatars for the opponents' panels, from the menu manager carried along.
    auto holder = services().graph.find(kMenuManagerObject);
    // The menu's object must have been carried into this scene; without it the start ends here
    // with an exception naming what is missing.
    if (!holder) throw platform::MissingReference("no object \"" + kMenuManagerObject + "\"");
    auto* menuManager = holder->getComponent<menu::MainMenuManager>();
    if (!menuManager)
        throw platform::MissingReference("\"" + kMenuManagerObject + "\" has no MainMenuManager");
    menuManager->setUpProfileImg(1);
    takeSeats(*menuManager);
}

void GameManager::moveDieTo(Colour c) {
    diceRoll->setPosition(colour_(c).diceAnchor->position());
}

// Leaves each button's enabled state alone: restoreSaved uses that to shut out pieces already in
// the house, while interactable is what gets cleared here and when the turn is marked.
void GameManager::clearHighlights(Colour c) {
    for (auto& p : colour_(c).pieces) {
        p.border->setActive(false);
        p.button->interactable = false;
    }
}

}  // namespace match
