// The leave dialog and the match-over screen. Every way out of the match clears the
// computer-opponent mark, so the next match is one of people unless the menu sets it.
#include "match/game_manager.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/prefs/prefs_store.h"

namespace match {

void GameManager::ExitMethod() {
    confirmScreen->setActive(true);
}

void GameManager::NoMethod() {
    confirmScreen->setActive(false);
}

void GameManager::YesMethod() {
    // Leaving an online match keeps the seat (the server holds it, then lets the
    // computer cover it) and the local saved match as it was.
    if (!overNetwork()) clearSavedMatch();
    services().prefs.setInt(kIsAiKey, 0);
    services().scenes.load(kMenuScene);
}

void GameManager::GameCompleted() {
    gameCompletedScreen->setActive(true);
    services().prefs.setInt(kIsAiKey, 0);
}

platform::Routine GameManager::GameCompletedCoroutine() {
    co_await platform::WaitForSeconds{kMatchOverDelaySeconds};
    gameCompletedScreen->setActive(true);
}

void GameManager::YesGameCompleted() {
    services().prefs.setInt(kIsAiKey, 0);
    if (overNetwork()) {
        // Another match of the same room: the server starts it (the host asks).
        if (remote_ && remote_->playAgainTapped) remote_->playAgainTapped();
        return;
    }
    services().scenes.load(kMatchScene);
}

void GameManager::NoGameCompleted() {
    services().prefs.setInt(kIsAiKey, 0);
    services().scenes.load(kMenuScene);
}

}  // namespace match
