/*
 * Passes NativeShare's type description to the registry the caller supplies.
 */
#include "share/register_share_types.h"

#include "share/native_share.h"

namespace share {

void registerShareTypes(platform::TypeRegistry& registry) {
    registry.add(NativeShare::typeInfo());
}

}  // namespace share
