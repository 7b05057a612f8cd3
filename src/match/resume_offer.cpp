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

// Set while the menu scene is loaded only to carry a resume on to the match scene; the
// engine's own, as a facility of this type.
struct ResumeOnArrival {
    bool pending = false;
};

bool& resumeOnArrival(platform::Services& services) {
    return services.facilities.state<ResumeOnArrival>().pending;
}

}  // namespace

void removeSavedMatch(platform::PrefsStore& prefs, platform::Log& log) {
    if (!prefs.hasKey(kSavedMatchKey)) return;
    try {
        prefs.deleteKey(kSavedMatchKey);
        withdrawnSavedMatch().reset();
    } catch (const platform::PrefsError& e) {
        withdrawnSavedMatch() = prefs.getString(kSavedMatchKey);
        log.warning(std::string("The saved match could not be removed: ") + e.what() +
                    "; it is not offered again");
    }
}

std::optional<SavedMatch> readSavedMatch(platform::PrefsStore& prefs, platform::Log& log,
                                         std::string* refusal) {
    if (!prefs.hasKey(kSavedMatchKey)) return std::nullopt;
    const std::string record = prefs.getString(kSavedMatchKey);
    if (withdrawnSavedMatch() == record) {
        removeSavedMatch(prefs, log);
        return std::nullopt;
    }
    auto read = decodeSavedMatch(record);
    if (read.match) return read.match;
    if (refusal) *refusal = read.error;
    log.warning("Saved match refused (" + read.error + "); it is removed and not offered again");
    removeSavedMatch(prefs, log);
    return std::nullopt;
}

std::optional<SavedMatch> offerableSavedMatch(platform::PrefsStore& prefs, platform::Log& log) {
    auto saved = readSavedMatch(prefs, log);
    if (!saved) return saved;
    try {
        prefs.setString(kSavedMatchKey, prefs.getString(kSavedMatchKey));
    } catch (const platform::PrefsError& e) {
        log.warning(std::string("The saved match is not offered while the store takes no "
                                "changes: ") +
                    e.what());
        return std::nullopt;
    }
    return saved;
}

void prepareResume(platform::Services& services, const SavedMatch& m) {
    platform::PrefsStore& prefs = services.prefs;
    menu::MainMenuManager::howManyPlayers(services) = m.mode;
    shared::chosenSeats(services) = m.seats;
    if (prefs.getInt(shared::kIsAiKey) != m.isAi || !prefs.hasKey(shared::kIsAiKey))
        prefs.setInt(shared::kIsAiKey, m.isAi);
    pendingResume(services) = m;
}

const platform::TypeInfo& ResumeOffer::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<ResumeOffer>("ResumeOffer")
                                               .field("resumeControl", &ResumeOffer::resumeControl)
                                               .op("ResumeMatch", &ResumeOffer::ResumeMatch);
    return info;
}

void ResumeOffer::start() {
    if (std::exchange(resumeOnArrival(services()), false) && pendingResume(services())) {
        services().scenes.load(shared::kMatchScene);
        return;
    }
    const bool saved = offerableSavedMatch(services().prefs, services().log).has_value();
    if (resumeControl) resumeControl->setActive(saved);
}

void ResumeOffer::ResumeMatch() {
    const auto m = offerableSavedMatch(services().prefs, services().log);
    if (!m) {
        if (resumeControl) resumeControl->setActive(false);
        return;
    }
    prepareResume(services(), *m);
    if (services().graph.find(kMenuManager)) {
        services().scenes.load(shared::kMatchScene);
    } else {
        resumeOnArrival(services()) = true;
        services().scenes.load(shared::kMenuScene);
    }
}

}  // namespace match
