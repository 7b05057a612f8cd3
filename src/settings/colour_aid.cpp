/*
 * Shows or hides a list of marks to match the stored setting: start() applies it once, and
 * update() applies it again after a write.
 */
#include "settings/colour_aid.h"
#include "platform/reflect/field_codec.h"

#include "platform/core/services.h"
#include "settings/settings.h"

namespace settings {

const platform::TypeInfo& ColourAid::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<ColourAid>("ColourAid").field("marks", &ColourAid::marks);
    return info;
}

void ColourAid::start() {
    follow();
}

void ColourAid::update() {
    // Comparing one counter each frame spares a read of the preferences until Settings::write has
    // raised it.
    if (seenChange_ != changeCount(services())) follow();
}

void ColourAid::follow() {
    seenChange_ = changeCount(services());
    const bool on = Settings::read(services().prefs).colourAid;
    for (auto& mark : marks)
        if (platform::GameObject* m = mark.get()) m->setActive(on);
}

}  // namespace settings
