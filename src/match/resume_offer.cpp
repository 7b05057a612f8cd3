/*
 * Reads, offers, removes and resumes the match saved in the preferences store. A record passes
 * through readSavedMatch, then a trial write, before it counts as offerable; ResumeMatch hands it
 * to prepareResume, which fills the shared seats and the pending match, and loads the next scene.
 * When the menu's manager is missing, a flag kept in the facilities survives the change of scene
 * and makes the next ResumeOffer::start go straight on to the match. A stored online seat takes
 * precedence over all of this.
 */
#include "match/resume_offer.h"
#include "platform/reflect/field_codec.h"

#include "menu/main_menu_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_graph.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/prefs/prefs_store.h"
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

// Both callbacks must be set before a seat counts as stored, so ResumeMatch can call resume
// without testing it again.
bool onlineSeatStored(platform::Services& services) {
    const auto* online = services.facilities.find<OnlineResume>();
    return online && online->stored && online->resume && online->stored();
}

}  // namespace

void removeSavedMatch(platform::Services& services) {
    platform::PrefsStore& prefs = services.prefs;
    if (!prefs.hasKey(kSavedMatchKey)) return;
    try {
        prefs.deleteKey(kSavedMatchKey);
        withdrawnSavedMatch(services).reset();
    } catch (const platform::PrefsError& e) {
        // Keeps the exact text that would not go away, so that a different record saved later is
        // not taken for the withdrawn one.
        withdrawnSavedMatch(services) = prefs.getString(kSavedMatchKey);
        services.log.warning(std::string("The saved match could not be removed: ") + e.what() +
                             "; it is not offered again");
    }
}

std::optional<SavedMatch> readSavedMatch(platform::Services& services, std::string* refusal,
                                         const rules::Board& board) {
    platform::PrefsStore& prefs = services.prefs;
    if (!prefs.hasKey(kSavedMatchKey)) return std::nullopt;
    const std::string record = prefs.getString(kSavedMatchKey);
    // A withdrawn record counts as none, and each read tries the removal again in case the store
    // takes changes by now.
    if (withdrawnSavedMatch(services) == record) {
        removeSavedMatch(services);
        return std::nullopt;
    }
    auto read = decodeSavedMatch(record, board);
    if (read.match) return read.match;
    if (refusal) *refusal = read.error;
    services.log.warning("Saved match refused (" + read.error +
                         "); it is removed and not offered again");
    removeSavedMatch(services);
    return std::nullopt;
}

std::optional<SavedMatch> offerableSavedMatch(platform::Services& services,
                                              const rules::Board& board) {
    auto saved = readSavedMatch(services, nullptr, board);
    if (!saved) return saved;
    platform::PrefsStore& prefs = services.prefs;
    try {
        prefs.setString(kSavedMatchKey, prefs.getString(kSavedMatchKey));
    } catch (const platform::PrefsError& e) {
        services.log.warning(std::string("The saved match is not offered while the store takes "
                                         "no changes: ") +
                             e.what());
        return std::nullopt;
    }
    return saved;
}

void prepareResume(platform::Services& services, const SavedMatch& m) {
    platform::PrefsStore& prefs = services.prefs;
    menu::MainMenuManager::howManyPlayers(services) = m.mode;
    shared::chosenSeats(services) = m.seats;
    // Writes only on a difference; the key test also covers a missing key that would read as the
    // same number.
    if (prefs.getInt(shared::kIsAiKey) != m.isAi || !prefs.hasKey(shared::kIsAiKey))
        prefs.setInt(shared::kIsAiKey, m.isAi);
    // Set last: if the store throws above, this match does not become pending.
    pendingResume(services) = m;
}

const platform::TypeInfo& ResumeOffer::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<ResumeOffer>("ResumeOffer")
                                               .field("resumeControl", &ResumeOffer::resumeControl)
                                               .op("ResumeMatch", &ResumeOffer::ResumeMatch);
    return info;
}

void ResumeOffer::start() {
    // The exchange runs first and clears the flag whatever the second test says, so a carried
    // resume is tried once and later visits show the control as usual.
    if (std::exchange(resumeOnArrival(services()), false) && pendingResume(services())) {
        services().scenes.load(shared::kMatchScene);
        return;
    }
    // Evaluated before the online seat is looked at, so a faulty record is removed even when that
    // seat alone would show the control.
    const bool saved = offerableSavedMatch(services()).has_value();
    if (resumeControl) resumeControl->setActive(saved || onlineSeatStored(services()));
}

void ResumeOffer::ResumeMatch() {
    if (onlineSeatStored(services())) {
        services().facilities.get<OnlineResume>().resume();
        return;
    }
    // Checked again because the record or the store may have changed since start; if nothing can
    // be offered now, the control is hidden.
    const auto m = offerableSavedMatch(services());
    if (!m) {
        if (resumeControl) resumeControl->setActive(false);
        return;
    }
    prepareResume(services(), *m);
    if (services().graph.find(kMenuManager)) {
        services().scenes.load(shared::kMatchScene);
    } else {
        // Must be set before the menu scene starts, since that scene's ResumeOffer reads it in
        // start.
        resumeOnArrival(services()) = true;
        services().scenes.load(shared::kMenuScene);
    }
}

}  // namespace match
