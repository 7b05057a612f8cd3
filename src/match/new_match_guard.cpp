/*
 * Puts a check between the wish for a new match and the load of the match scene. When a saved
 * match can still be offered, the dialog opens and nothing loads; its two answers then either
 * remove the record and load the scene, or just hide the dialog.
 */
#include "match/new_match_guard.h"

#include "match/resume_offer.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/reflect/field_codec.h"
#include "settings/back_key_closes.h"
#include "shared/shared_names.h"

namespace match {

const platform::TypeInfo& NewMatchGuard::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<NewMatchGuard>("NewMatchGuard")
            .field("dialog", &NewMatchGuard::dialog)
            .op("StartNewMatch", &NewMatchGuard::StartNewMatch)
            .op("DiscardSavedMatch", &NewMatchGuard::DiscardSavedMatch)
            .op("KeepSavedMatch", &NewMatchGuard::KeepSavedMatch);
    return info;
}

void NewMatchGuard::start() {
    if (dialog) settings::closeWithBackKey(*this, dialog);
}

// Without a dialog the store isn't read here at all, and the scene loads at once.
void NewMatchGuard::StartNewMatch() {
    // A record that fails its checks is removed as it is read: nothing to ask about.
    if (dialog && offerableSavedMatch(services())) {
        dialog->setActive(true);
        return;
    }
    services().scenes.load(shared::kMatchScene);
}

void NewMatchGuard::DiscardSavedMatch() {
    if (dialog) dialog->setActive(false);
    // A store that refuses the removal raises no PrefsError here, so the load below still follows.
    removeSavedMatch(services());
    services().scenes.load(shared::kMatchScene);
}

void NewMatchGuard::KeepSavedMatch() {
    if (dialog) dialog->setActive(false);
}

}  // namespace match
