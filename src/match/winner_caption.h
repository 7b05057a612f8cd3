// Names the winners on the match-over screen: when the screen first shows (it wakes
// then, before that frame is drawn), its caption
// reads "Red wins!" (or "Red and Blue win!") from the colours whose win screens are
// shown. With none shown the caption keeps the scene's text.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace match {

class WinnerCaption : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    platform::Handle<platform::Label> caption;
    std::vector<platform::Handle<platform::GameObject>> screens;  // the win screens
    std::vector<std::string> colourNames;                         // one per screen

    void wake() override;
};

// "Red wins!", "Red and Blue win!", "Red, Blue and Green win!"; "" for no winner.
std::string winnersText(const std::vector<std::string>& winners);

}  // namespace match
