/*
 * Adds the type info of each platform component named below to the registry passed in, with the
 * audio types going in through their own function.
 */
#include "platform/type_registry.h"

#include "platform/active_toggle.h"
#include "platform/audio_source.h"
#include "platform/scene_link.h"
#include "platform/trigger_area.h"
#include "platform/ui_widgets.h"

namespace platform {

void registerPlatformTypes(TypeRegistry& r) {
    r.add(Image::typeInfo());
    r.add(Label::typeInfo());
    r.add(Button::typeInfo());
    r.add(TextInput::typeInfo());
    r.add(TriggerArea::typeInfo());
    r.add(SceneLink::typeInfo());
    r.add(ActiveToggle::typeInfo());
    registerAudioTypes(r);
}

}  // namespace platform
