/*
 * Offers the saved match and carries it into the match scene. At start the record is read and
 * checked to decide whether the control shows; a press reads it again, puts mode, seats and
 * pending match into process-wide state, and loads a scene. When the menu must come first, a flag
 * that outlives the scene tells the next ResumeOffer to go straight on.
 */
#include "match/resume_offer.h"
#include "platform/reflect/field_codec.h"

#include "menu/main_menu_manager.h"
#include "platform/core/scene_graph.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "shared/shared_names.h"

namespace match {

namespace {

const std::string kMenuManager = "Main Menu Manager";

// Set while the menu scene is loaded only to carry a resume on to the match scene.
bool& resumeOnArrival() {
    static bool pending = false;
    return pending;
}

}  // namespace

// Reading can delete: after a refusal the key is gone, so the next call returns at the first test.
// The refusal text is left untouched unless a record is refused.
std::optional<SavedMatch> readSavedMatch(platform::PrefsStore& prefs, platform::Log& log,
                                         std::string* refusal) {
    if (!prefs.hasKey(kSavedMatchKey)) return std::nullopt;
    auto read = decodeSavedMatch(prefs.getString(kSavedMatchKey));
    if (read.match) return read.match;
    if (refusal) *refusal = read.error;
    log.warning("Saved match refused (" + read.error + "); it is removed and not offered again");
    prefs.deleteKey(kSavedMatchKey);
    return std::nullopt;
}

void prepareResume(platform::PrefsStore& prefs, const SavedMatch& m) {
    menu::MainMenuManager::howManyPlayers = m.mode;
    shared::chosenSeats() = m.seats;
    // The hasKey test forces a write even when getInt on a missing key happens to equal isAi.
    if (prefs.getInt(shared::kIsAiKey) != m.isAi || !prefs.hasKey(shared::kIsAiKey))
        prefs.setInt(shared::kIsAiKey, m.isAi);
    pendingResume() = m;
}

const platform::TypeInfo& ResumeOffer::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<ResumeOffer>("ResumeOffer")
                                               .field("resumeControl", &ResumeOffer::resumeControl)
                                               .op("ResumeMatch", &ResumeOffer::ResumeMatch);
    return info;
}

void ResumeOffer::start() {
    // The exchange stands first so that the flag is cleared whatever follows; otherwise a later
    // visit to the menu would jump into a match again.
    if (std::exchange(resumeOnArrival(), false) && pendingResume()) {
        services().scenes.load(shared::kMatchScene);
        return;
    }
    const bool saved = readSavedMatch(services().prefs, services().log).has_value();
    if (resumeControl) resumeControl->setActive(saved);
}

void ResumeOffer::ResumeMatch() {
    const auto m = readSavedMatch(services().prefs, services().log);
    if (!m) {
        if (resumeControl) resumeControl->setActive(false);
        return;
    }
    prepareResume(services().prefs, *m);
    if (services().graph.find(kMenuManager)) {
        services().scenes.load(shared::kMatchScene);
    } else {
        // Must be set before the load, since the menu scene's own ResumeOffer reads it in start.
        resumeOnArrival() = true;
        services().scenes.load(shared::kMenuScene);
    }
}

}  // namespace match
