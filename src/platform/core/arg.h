// The argument of an operation called by name: none, an integer or a string.
#pragma once

#include <string>
#include <variant>

namespace platform {

enum class ArgKind { None, Int, String };

using Arg = std::variant<std::monostate, int, std::string>;

inline ArgKind kindOf(const Arg& a) {
    if (std::holds_alternative<int>(a)) return ArgKind::Int;
    if (std::holds_alternative<std::string>(a)) return ArgKind::String;
    return ArgKind::None;
}

const char* argKindName(ArgKind k);

}  // namespace platform
