/*
 * Supplies one shared, stateless resolver whose empty answer makes a codec reading a named
 * reference throw.
 */
#include "platform/reflect/static_fields.h"

namespace platform {

const RefResolver& StaticFields::noReferences() {
    struct None : RefResolver {
        Handle<GameObject> resolve(const std::string&) const override { return {}; }
    };
    static const None none;
    return none;
}

}  // namespace platform
