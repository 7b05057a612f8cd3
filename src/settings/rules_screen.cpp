/*
 * Shows and hides two objects, the rules screen and a card that offers it. At start the stored
 * marker decides whether the card appears; after that the registered operations do the switching.
 * Both handles are used without a null check, so both need to be set.
 */
#include "settings/rules_screen.h"
#include "platform/reflect/field_codec.h"

#include "platform/core/services.h"
#include "platform/prefs/prefs_store.h"
#include "settings/back_key_closes.h"

namespace settings {

const platform::TypeInfo& RulesScreen::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<RulesScreen>("RulesScreen")
                                               .op("OpenRules", &RulesScreen::OpenRules)
                                               .op("CloseRules", &RulesScreen::CloseRules)
                                               .op("DismissOffer", &RulesScreen::DismissOffer)
                                               .field("rules", &RulesScreen::rules)
                                               .field("offer", &RulesScreen::offer);
    return info;
}

void RulesScreen::start() {
    closeWithBackKey(*this, rules);
    platform::PrefsStore& prefs = services().prefs;
    // Only a stored 1 counts as already offered.
    if (prefs.getInt(kRulesOfferedKey) == 1) return;
    prefs.setInt(kRulesOfferedKey, 1);  // stored first: a store that fails offers nothing
    offer->setActive(true);
}

void RulesScreen::OpenRules() {
    // Opening the rules also answers the offer, so the card does not stay behind.
    offer->setActive(false);
    rules->setActive(true);
}

void RulesScreen::CloseRules() {
    rules->setActive(false);
}

void RulesScreen::DismissOffer() {
    offer->setActive(false);
}

}  // namespace settings
