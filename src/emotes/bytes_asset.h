// A raw-bytes asset set in a scene: a content file taken as it stands (a GIF to play).
// A scene file names it by its content path; the bytes are read when they are needed.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/files.h"
#include "platform/reflect/field_codec.h"

namespace emotes {

struct BytesAsset {
    std::string path;  // content path; empty: none
    // The file's bytes, or the reason they cannot be read.
    platform::ReadResult read(const platform::Files& files) const {
        if (path.empty()) return {{}, "no asset is set"};
        return files.readAll(path);
    }
};

}  // namespace emotes

namespace platform {

template <>
struct FieldCodec<emotes::BytesAsset> {
    static nlohmann::json toJson(const emotes::BytesAsset& a) {
        if (a.path.empty()) return nullptr;
        return a.path;
    }
    static void fromJson(emotes::BytesAsset& a, const nlohmann::json& j, const RefResolver&) {
        if (j.is_null()) {
            a.path.clear();
            return;
        }
        if (!j.is_string()) throwFieldType("an asset's content path or null", j);
        a.path = j.get<std::string>();
    }
};

}  // namespace platform
