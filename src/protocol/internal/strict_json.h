// Parsing one frame's text into a JSON value, more strictly than the JSON library alone:
// a key repeated in one object, nesting deeper than a bound, or any malformed text
// (invalid UTF-8 included) is refused with a sentence that says where.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/reflect/json.h"

namespace protocol::internal {

struct StrictParse {
    nlohmann::json value;  // discarded when error is set
    std::string error;     // empty on success
};

// Never throws (but std::bad_alloc).
StrictParse parseStrict(std::string_view text, std::size_t maxDepth);

}  // namespace protocol::internal
