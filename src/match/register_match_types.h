// Adds the match's component types (GameManager and the sixteen square sensors) to the
// registry, and the sixteen square records ("RedPlayerOne.redPlayerOneColName" ...) to
// the static field table.
#pragma once

#include "platform/reflect/type_registry.h"

namespace match {

void registerMatchTypes(platform::TypeRegistry& registry);

}  // namespace match
