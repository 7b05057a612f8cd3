// How frame lists appear among a component's registered fields: a list as its number of
// frames (textures are made by decoding, never set by name), a list not yet made as null.
#pragma once

#include "emotes/gif_playback.h"
#include "platform/core/errors.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/json.h"

namespace emotes {

inline nlohmann::json frameListJson(const FrameList& frames) {
    return frames.size();
}

[[noreturn]] inline void refuseFrameList(platform::Component&, const nlohmann::json&,
                                         const platform::RefResolver&) {
    throw platform::InvalidArgument("frames are made by decoding a GIF, not set by name");
}

}  // namespace emotes
