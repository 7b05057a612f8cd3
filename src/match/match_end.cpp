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
    clearSavedMatch();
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
    services().scenes.load(kMatchScene);
}

void GameManager::NoGameCompleted() {
    services().prefs.setInt(kIsAiKey, 0);
    services().scenes.load(kMenuScene);
}

}  // namespace match
