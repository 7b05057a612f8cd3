#include "platform/reflect/static_fields.h"

namespace platform {

StaticFields& StaticFields::global() {
    static StaticFields table;
    return table;
}

}  // namespace platform
