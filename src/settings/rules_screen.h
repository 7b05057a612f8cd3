// The "How to play" screen: opened by its button in the menu, and offered once per
// profile, at the first match, by a small card that leaves the board usable around it
// (the offer is remembered under a key of our own as soon as it shows). The card goes
// when the player taps the die, which starts the play it was there to explain.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace settings {

inline const std::string kRulesOfferedKey = "ludo.rules.offered";

class RulesScreen : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    platform::Handle<platform::GameObject> rules;    // the screen itself
    platform::Handle<platform::GameObject> offer;    // the card that offers it (empty: none)
    platform::Handle<platform::Button> dismissedBy;  // a tap on it hides the card (optional)

    // Offers the screen when it has not been offered before (with a card); the back key
    // closes it while it is open.
    void start() override;
    void OpenRules();
    void CloseRules();
    void DismissOffer();
};

}  // namespace settings
