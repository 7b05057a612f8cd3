/*
 * Holds the process-wide StaticFields table, built on the first call.
 */
#include "platform/statics.h"

namespace platform {

StaticFields& StaticFields::global() {
    static StaticFields table;
    return table;
}

}  // namespace platform
