// The "How to play" screen of the menu: opened by its button, and offered once, on the
// first start of a profile, by a small card that leaves the menu usable (the offer is
// remembered under a key of our own as soon as it shows).
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"

namespace settings {

inline const std::string kRulesOfferedKey = "ludo.rules.offered";

class RulesScreen : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    platform::Handle<platform::GameObject> rules;  // the screen itself
    platform::Handle<platform::GameObject> offer;  // the first-start card

    // Offers the screen on the first start; the back key closes it while it is open.
    void start() override;
    void OpenRules();
    void CloseRules();
    void DismissOffer();
};

}  // namespace settings
