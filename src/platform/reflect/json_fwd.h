// The JSON library's value type declared, not defined: for a header that names
// nlohmann::json in a declaration. Code that reads or writes values includes json.h.
#pragma once

#include <nlohmann/json_fwd.hpp>
