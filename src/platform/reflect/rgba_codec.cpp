/*
 * Turns colours into hex text and back, for JSON fields and for direct callers. Reading takes six
 * or eight digits in either case; writing gives eight capital digits, so "#ff8000" comes back as
 * "#FF8000FF".
 */
#include "platform/reflect/rgba_codec.h"

#include "platform/reflect/field_codec.h"
#include "platform/reflect/json.h"

#include <cstdio>

namespace platform {

Rgba parseColour(const std::string& text) {
    auto hex = [&](size_t at) -> uint8_t {
        auto digit = [&](char ch) -> int {
            if (ch >= '0' && ch <= '9') return ch - '0';
            if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
            if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
            throw InvalidArgument("not a colour: \"" + text + "\" (use #RRGGBB or #RRGGBBAA)");
        };
        return static_cast<uint8_t>(digit(text[at]) * 16 + digit(text[at + 1]));
    };
    // The length is settled before any digit is read, so hex() never indexes past the text.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw InvalidArgument("not a colour: \"" + text + "\" (use #RRGGBB or #RRGGBBAA)");
    Rgba c{hex(1), hex(3), hex(5), 255};
    if (text.size() == 9) c.a = hex(7);
    return c;
}

std::string formatColour(Rgba c) {
    // Ten bytes hold the '#', eight digits and the terminating zero.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

nlohmann::json FieldCodec<Rgba>::toJson(Rgba c) {
    return formatColour(c);
}

void FieldCodec<Rgba>::fromJson(Rgba& c, const nlohmann::json& j, const RefResolver&) {
    if (!j.is_string()) throwFieldType("a colour \"#RRGGBB[AA]\"", j);
    c = parseColour(j.get<std::string>());
}

}  // namespace platform
