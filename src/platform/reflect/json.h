// The JSON library, with its value type and the helpers every use of it needs compiled
// once, in json_instances.cpp of this library, instead of in every file that reads or
// writes JSON: about a third of such a file's compile time went to compiling them again.
// Include this header instead of <nlohmann/json.hpp>; what uses it links ludo_reflect.
#pragma once

#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<>;
extern template class nlohmann::detail::serializer<nlohmann::json>;
extern template class nlohmann::detail::iter_impl<const nlohmann::json>;
