/*
 * Converts a clip to and from JSON: an empty path is written as null, null reads back as an empty
 * path, and other non-string values go to throwFieldType.
 */
#include "platform/audio/audio_clip.h"

#include "platform/reflect/field_codec.h"
#include "platform/reflect/json.h"

namespace platform {

nlohmann::json FieldCodec<AudioClip>::toJson(const AudioClip& c) {
    if (c.empty()) return nullptr;
    return c.path;
}

void FieldCodec<AudioClip>::fromJson(AudioClip& c, const nlohmann::json& j, const RefResolver&) {
    if (j.is_null()) {
        c.path.clear();
        return;
    }
    if (!j.is_string()) throwFieldType("a clip's content path or null", j);
    c.path = j.get<std::string>();
}

}  // namespace platform
