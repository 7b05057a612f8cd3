/*
 * Shows and hides the rules and, once per preferences store, a card that offers them. start()
 * hooks the back key for the rules in every case and only then decides on the card. Opening the
 * rules or clicking `dismissedBy` hides the card again, both through DismissOffer.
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
                                               .field("offer", &RulesScreen::offer)
                                               .field("dismissedBy", &RulesScreen::dismissedBy);
    return info;
}

void RulesScreen::start() {
    closeWithBackKey(*this, rules);
    // Without a card the key stays unset, so a later scene that has one can still make the offer.
    if (!offer) return;
    platform::PrefsStore& prefs = services().prefs;
    if (prefs.getInt(kRulesOfferedKey) == 1) return;
    prefs.setInt(kRulesOfferedKey, 1);  // stored first: a store that fails offers nothing
    offer->setActive(true);
    // Bound by name, so the string must match the op registered in typeInfo(); added only on the
    // run that shows the card.
    if (dismissedBy)
        dismissedBy->onClick.push_back({object().handle(), "DismissOffer", platform::Arg{}});
}

void RulesScreen::OpenRules() {
    DismissOffer();
    rules->setActive(true);
}

void RulesScreen::CloseRules() {
    rules->setActive(false);
}

void RulesScreen::DismissOffer() {
    if (offer) offer->setActive(false);
}

}  // namespace settings
