/*
 * Passes four component descriptions to one registry, each built on first use by its typeInfo(),
 * so a further component needs a line here too.
 */
#include "settings/register_settings_types.h"

#include "settings/back_key_closes.h"
#include "settings/colour_aid.h"
#include "settings/rules_screen.h"
#include "settings/settings_panel.h"

namespace settings {

void registerSettingsTypes(platform::TypeRegistry& registry) {
    registry.add(SettingsPanel::typeInfo());
    registry.add(ColourAid::typeInfo());
    registry.add(RulesScreen::typeInfo());
    registry.add(BackKeyCloses::typeInfo());
}

}  // namespace settings
