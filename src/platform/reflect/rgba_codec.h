// Colours of drawn shapes and text, written in files as "#RRGGBB" or "#RRGGBBAA".
#pragma once

#include <string>

#include "platform/core/texture.h"
#include "platform/reflect/field_codec_fwd.h"

namespace platform {

// Parses "#RRGGBB" or "#RRGGBBAA"; throws InvalidArgument otherwise.
Rgba parseColour(const std::string& text);
std::string formatColour(Rgba c);

template <>
struct FieldCodec<Rgba> {
    static nlohmann::json toJson(Rgba c);
    static void fromJson(Rgba& c, const nlohmann::json& j, const RefResolver&);
};

}  // namespace platform
