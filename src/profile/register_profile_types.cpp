/*
 * Registers both component types in the registry it is given, then the instance field of the first
 * in its static table.
 */
#include "profile/register_profile_types.h"

#include "platform/reflect/static_fields.h"
#include "profile/app_shell.h"
#include "profile/name_box_fill.h"

namespace profile {

void registerProfileTypes(platform::TypeRegistry& registry) {
    registry.add(VexaGameManager::typeInfo());
    registry.add(NameBoxFill::typeInfo());
    registry.statics().addInstance<VexaGameManager>(VexaGameManager::kInstanceField);
}

}  // namespace profile
