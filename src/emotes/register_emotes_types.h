// Adds the emote and radio component types (SceneController, DisplayGif and the scene
// helper CallAfterStart) and the audio source they play through.
#pragma once

#include "platform/reflect/type_registry.h"

namespace emotes {

void registerEmotesTypes(platform::TypeRegistry& registry);

}  // namespace emotes
