/*
 * Hooks the back key to an object so that a press hides it; the component only passes its own
 * `screen` to the free function, which other components here call from their start().
 */
#include "settings/back_key_closes.h"

#include "platform/core/input.h"
#include "platform/core/services.h"
#include "platform/reflect/field_codec.h"

namespace settings {

void closeWithBackKey(platform::Component& owner, platform::Handle<platform::GameObject> screen) {
    owner.services().input.addBackHandler(owner.shared_from_this(), [screen] {
        // Looked up at each press, as the object may be gone by then; false leaves the key
        // unhandled.
        platform::GameObject* s = screen.get();
        if (!s || !s->shown()) return false;
        s->setActive(false);
        return true;
    });
}

const platform::TypeInfo& BackKeyCloses::typeInfo() {
    static const platform::TypeInfo info = platform::TypeInfo::of<BackKeyCloses>("BackKeyCloses")
                                               .field("screen", &BackKeyCloses::screen);
    return info;
}

void BackKeyCloses::start() {
    closeWithBackKey(*this, screen);
}

}  // namespace settings
