/*
 * Exposes Load as a named operation that only leaves a request with the scene manager, so the
 * current scene stays in place during the click.
 */
#include "platform/engine/internal/scene_link.h"

#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"

namespace platform {

const TypeInfo& SceneLink::typeInfo() {
    static const TypeInfo info = TypeInfo::of<SceneLink>("SceneLink").op("Load", &SceneLink::Load);
    return info;
}

void SceneLink::Load(std::string sceneName) {
    services().scenes.load(sceneName);
}

}  // namespace platform
