/*
 * Reads a content file named by a scene and converts that name to and from JSON. Only the path is
 * stored, so each read goes back to the files service.
 */
#include "emotes/bytes_asset.h"

#include "platform/reflect/field_codec.h"
#include "platform/reflect/json.h"

namespace emotes {

platform::ReadResult BytesAsset::read(const platform::Files& files) const {
    if (path.empty()) {
        platform::ReadResult none;
        none.error = "no asset is set";
        return none;
    }
    return files.readAll(path);
}

}  // namespace emotes

namespace platform {

nlohmann::json FieldCodec<emotes::BytesAsset>::toJson(const emotes::BytesAsset& a) {
    // An empty path is written as null, and fromJson turns null back into an empty path.
    if (a.path.empty()) return nullptr;
    return a.path;
}

void FieldCodec<emotes::BytesAsset>::fromJson(emotes::BytesAsset& a, const nlohmann::json& j,
                                              const RefResolver&) {
    if (j.is_null()) {
        a.path.clear();
        return;
    }
    // Checked before the assignment, so a value of the wrong type leaves the old path in place.
    if (!j.is_string()) throwFieldType("an asset's content path or null", j);
    a.path = j.get<std::string>();
}

}  // namespace platform
