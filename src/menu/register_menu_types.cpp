/*
 * Registers the two menu component types and gives the class-level player count its starting value
 * of 0.
 */
#include "menu/register_menu_types.h"

#include "menu/custom_match.h"
#include "menu/main_menu_manager.h"
#include "platform/reflect/static_fields.h"

namespace menu {

void registerMenuTypes(platform::TypeRegistry& registry) {
    registry.add(MainMenuManager::typeInfo());
    registry.add(CustomMatchScreen::typeInfo());
    registry.statics().add<int>(kHowManyPlayersField, 0);
}

}  // namespace menu
