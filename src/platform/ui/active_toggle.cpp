/*
 * Publishes the target list and three operations by name, then carries them out by setting each
 * target's own active flag.
 */
#include "platform/ui/active_toggle.h"
#include "platform/reflect/field_codec.h"

namespace platform {

const TypeInfo& ActiveToggle::typeInfo() {
    static const TypeInfo info = TypeInfo::of<ActiveToggle>("ActiveToggle")
                                     .field("targets", &ActiveToggle::targets)
                                     .op("Toggle", &ActiveToggle::Toggle)
                                     .op("Show", &ActiveToggle::Show)
                                     .op("Hide", &ActiveToggle::Hide);
    return info;
}

void ActiveToggle::Toggle() {
    if (targets.empty()) return;
    // Reads one flag before the loop: with targets on, off, on, all three end up off.
    setAll(!targets.front()->activeSelf());
}

void ActiveToggle::setAll(bool on) {
    for (auto& t : targets) t->setActive(on);
}

}  // namespace platform
