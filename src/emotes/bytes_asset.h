// A raw-bytes asset set in a scene: a content file taken as it stands (a GIF to play).
// A scene file names it by its content path; the bytes are read when they are needed.
#pragma once

#include <string>

#include "platform/core/files.h"
#include "platform/reflect/field_codec_fwd.h"

namespace emotes {

struct BytesAsset {
    std::string path;  // content path; empty: none
    // The file's bytes, or the reason they cannot be read.
    platform::ReadResult read(const platform::Files& files) const;
};

}  // namespace emotes

namespace platform {

template <>
struct FieldCodec<emotes::BytesAsset> {
    static nlohmann::json toJson(const emotes::BytesAsset& a);
    static void fromJson(emotes::BytesAsset& a, const nlohmann::json& j, const RefResolver&);
};

}  // namespace platform
