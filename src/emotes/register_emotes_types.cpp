#include "emotes/register_emotes_types.h"

#include "emotes/display_gif.h"
#include "emotes/scene_controller.h"
#include "emotes/scene_helpers.h"
#include "platform/audio_source.h"

namespace emotes {

void registerEmotesTypes(platform::TypeRegistry& registry) {
    registry.add(SceneController::typeInfo());
    registry.add(DisplayGif::typeInfo());
    registry.add(CallAfterStart::typeInfo());
    // The engine's audio source, until the engine's own registration lists it.
}

}  // namespace emotes
