/*
 * Keeps the one process-wide table, built on first use, and a shared resolver that answers every
 * key with an empty handle.
 */
#include "platform/reflect/static_fields.h"

namespace platform {

StaticFields& StaticFields::global() {
    static StaticFields table;
    return table;
}

const RefResolver& StaticFields::noReferences() {
    struct None : RefResolver {
        Handle<GameObject> resolve(const std::string&) const override { return {}; }
    };
    static const None none;
    return none;
}

}  // namespace platform
