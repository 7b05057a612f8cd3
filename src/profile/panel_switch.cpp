/*
 * Sets one panel's active flag through two operations registered by name, beside the handle they
 * work on.
 */
#include "profile/panel_switch.h"

namespace profile {

const platform::TypeInfo& PanelSwitch::typeInfo() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const platform::TypeInfo info = platform::TypeInfo::of<PanelSwitch>("PanelSwitch")
                                               .field("panel", &PanelSwitch::panel)
                                               .op("Show", &PanelSwitch::Show)
                                               .op("Hide", &PanelSwitch::Hide);
    return info;
}

void PanelSwitch::Show() {
    panel->setActive(true);
}

void PanelSwitch::Hide() {
    panel->setActive(false);
}

}  // namespace profile
