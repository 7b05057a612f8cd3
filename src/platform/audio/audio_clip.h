// An audio clip: a track or sound file in the content folder, named by its content path
// ("Assets/Music/EveningTea.ogg"). A clip is a plain value; the audio device reads and
// decodes the file when the clip is played, and says then when it cannot. In a scene
// file a clip is written as its path (or null for none).
#pragma once

#include <string>

#include "platform/reflect/field_codec_fwd.h"

namespace platform {

struct AudioClip {
    std::string path;  // content path; empty: no clip
    bool empty() const { return path.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

template <>
struct FieldCodec<AudioClip> {
    static nlohmann::json toJson(const AudioClip& c);
    static void fromJson(AudioClip& c, const nlohmann::json& j, const RefResolver&);
};

}  // namespace platform
