// What a header needs to declare a field codec or a registered type without the JSON
// library's full weight: the codec template, the reference resolver and nlohmann::json
// declared, not defined. Code that reads or writes values includes field_codec.h.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace platform {

// Resolves a reference written in a file or a script to an object.
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    // The object named by `key`; an empty handle when nothing answers to it.
    virtual Handle<GameObject> resolve(const std::string& key) const = 0;
};

// How values of T are written to and read from JSON; specialised per field type.
template <class T, class Enable = void>
struct FieldCodec;

}  // namespace platform
