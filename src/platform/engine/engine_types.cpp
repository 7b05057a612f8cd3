/*
 * Puts the built-in component types into the given registry; SceneManager looks types up by name
 * in the engine's registry and fails a load that names an absent one.
 */
#include "platform/engine/engine_types.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/internal/scene_link.h"
#include "platform/motion/trigger_area.h"
#include "platform/ui/active_toggle.h"
#include "platform/ui/ui_widgets.h"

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
