// Parses JSON text into nlohmann::json, quickly for the plain files the game ships
// (scenes): ASCII text of objects, arrays, strings, numbers and literals. Anything else
// (other characters, very deep nesting, numbers past 64 bits) and every error goes
// through nlohmann's own parser, so the result and the exceptions are always exactly
// those of json::parse.
#pragma once

#include <cstddef>

#include "platform/reflect/json_fwd.h"

namespace platform {

nlohmann::json readJson(const unsigned char* text, size_t size);

}  // namespace platform
