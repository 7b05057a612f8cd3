#include "emotes/register_emotes_types.h"

#include "emotes/call_after_start.h"
#include "emotes/display_gif.h"
#include "emotes/emotes_and_radio.h"
#include "platform/audio/audio_source.h"

namespace emotes {

void registerEmotesTypes(platform::TypeRegistry& registry) {
    registry.add(SceneController::typeInfo());
    registry.add(DisplayGif::typeInfo());
    registry.add(CallAfterStart::typeInfo());
    // The engine's audio source, until the engine's own registration lists it.
}

}  // namespace emotes
