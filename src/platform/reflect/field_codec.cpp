#include "platform/reflect/field_codec.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace platform {

namespace {

[[noreturn]] void throwOutOfRange(const std::string& range, const nlohmann::json& got) {
    throw InvalidArgument("out of range: expected " + range + ", got " + got.dump());
}

}  // namespace

int intFromJson(const nlohmann::json& j) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    static const std::string range =
        "an integer from " + std::to_string(kMin) + " to " + std::to_string(kMax);
    // Unsigned first: nlohmann keeps every integer that is not negative as unsigned, and
    // reading one past INT64_MAX as signed would wrap.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() > static_cast<uint64_t>(kMax)) throwOutOfRange(range, j);
        return static_cast<int>(j.get<uint64_t>());
    }
    if (!j.is_number_integer()) throwFieldType("an integer", j);
    const auto n = j.get<int64_t>();
    if (n < kMin || n > kMax) throwOutOfRange(range, j);
    return static_cast<int>(n);
}

double doubleFromJson(const nlohmann::json& j) {
    if (!j.is_number()) throwFieldType("a number", j);
    const double d = j.get<double>();  // from an integer: the nearest double, always finite
    if (!std::isfinite(d)) throwOutOfRange("a finite number", j);
    return d;
}

float floatFromJson(const nlohmann::json& j) {
    const double d = doubleFromJson(j);
    constexpr double kMax = std::numeric_limits<float>::max();
    if (d < -kMax || d > kMax) throwOutOfRange("a number from -3.4e38 to 3.4e38", j);
    return static_cast<float>(d);
}

}  // namespace platform
