/*
 * Checks single JSON values and the fields of one object for the decoder. The value functions test
 * type and range and return a plain C++ value; Fields finds the value by name, builds its path for
 * errors and hands it to them. A failure leaves through failAt as an exception, so code after a
 * check can rely on it. Fields also records each name asked for, which finish() compares with the
 * object's keys once reading is done.
 */
#include "protocol/internal/field_reader.h"

#include <algorithm>
#include <cctype>

namespace protocol::internal {

using json = nlohmann::json;

// Always throws. With `where` as computer.red the text starts with field "computer.red": and with
// an empty one it is `what` alone.
void failAt(std::string_view where, std::string_view what) {
    throw DecodeFailure{where.empty()
                            ? std::string(what)
                            : "field \"" + std::string(where) + "\": " + std::string(what)};
}

std::int64_t integerValue(const json& v, std::string_view where, std::int64_t lo, std::int64_t hi) {
    const auto range =
        "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    // The unsigned case goes first because is_number_integer() is true for it too. A number stored
    // as floating point, such as 1.0, matches neither branch and is refused.
    if (v.is_number_unsigned()) {
        const auto u = v.get<json::number_unsigned_t>();
        // A negative `hi` would turn into a huge unsigned bound, hence the first test. Once u <=
        // hi holds, the cast to signed cannot overflow: 2^63 with `hi` 6 is refused before it.
        if (hi >= 0 && u <= static_cast<std::uint64_t>(hi) && static_cast<std::int64_t>(u) >= lo)
            return static_cast<std::int64_t>(u);
        failAt(where, range);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<json::number_integer_t>();
        if (i >= lo && i <= hi) return i;
    }
    failAt(where, range);
}

bool booleanValue(const json& v, std::string_view where) {
    if (!v.is_boolean()) failAt(where, "must be true or false");
    return v.get<bool>();
}

// The reference points into `v`, so the JSON value must outlive its use.
const std::string& stringValue(const json& v, std::string_view where) {
    if (!v.is_string()) failAt(where, "must be a string");
    return v.get_ref<const std::string&>();
}

// Works on a copy, since letters are raised to upper case before the lookup: abk7q2 becomes
// ABK7Q2. The alphabet has no I, L, O, 0 or 1, so a code with one of them is refused.
std::string codeValue(const json& v, std::string_view where) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    std::string code = stringValue(v, where);
    if (code.size() != 6) failAt(where, "a room code has 6 characters");
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (kAlphabet.find(c) == std::string_view::npos)
            failAt(where, "a room code has only the letters and digits " + std::string(kAlphabet));
    }
    return code;
}

// Upper-case digits are refused rather than converted, so equal values have equal text.
std::string hexValue(const json& v, std::string_view where, std::size_t digits) {
    const std::string& s = stringValue(v, where);
    const bool ok = s.size() == digits && std::all_of(s.begin(), s.end(), [](char c) {
                        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                    });
    if (!ok) failAt(where, "must be " + std::to_string(digits) + " lower-case hexadecimal digits");
    return s;
}

std::string nameValue(const json& v, std::string_view where) {
    const std::string& s = stringValue(v, where);
    // The text is valid UTF-8 (the parser checked): count code points, refuse controls
    // (C0, DEL and C1, the last encoded as C2 80 .. C2 9F).
    std::size_t points = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        // Bytes of the form 10xxxxxx continue a character and are not counted: C3 A9 is one code
        // point. So C2 85 is refused below as a control, while C2 A0 passes.
        if ((b & 0xC0) != 0x80) ++points;
        const bool c1 = b == 0xC2 && i + 1 < s.size() &&
                        static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(s[i + 1]) <= 0x9F;
        if (b < 0x20 || b == 0x7F || c1) failAt(where, "a name may not hold control characters");
    }
    if (points < 1 || points > static_cast<std::size_t>(kMaxNameLength))
        failAt(where, "a name has 1 to " + std::to_string(kMaxNameLength) + " characters");
    return s;
}

std::string urlValue(const json& v, std::string_view where) {
    const std::string& s = stringValue(v, where);
    // rfind from position 0 is a test for a prefix, and it is case-sensitive.
    const bool scheme = s.rfind("ws://", 0) == 0 || s.rfind("wss://", 0) == 0;
    const bool printable = std::all_of(s.begin(), s.end(), [](char c) {
        return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    if (!scheme || !printable || s.size() > 2048)
        failAt(where, "must be a ws:// or wss:// address of at most 2048 characters");
    return s;
}

// Refusing anything but an object here lets the lookups assume one. The message uses path_, as
// `path` has been moved from.
Fields::Fields(const json& object, std::string path) : object_(object), path_(std::move(path)) {
    if (!object_.is_object()) failAt(path_, "must be a JSON object");
}

std::string Fields::where(std::string_view name) const {
    return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
}

// The name is recorded before the lookup, so a field counts as known whether or not it is present;
// asking twice does no harm.
const json* Fields::maybe(std::string_view name) {
    read_.emplace_back(name);
    const auto it = object_.find(name);
    if (it == object_.end()) return nullptr;
    if (it->is_null()) failAt(where(name), "may be left out but not null");
    return &*it;
}

const json& Fields::need(std::string_view name) {
    const json* v = maybe(name);
    if (!v) failAt(where(name), "is missing");
    return *v;
}

std::int64_t Fields::integer(std::string_view name, std::int64_t lo, std::int64_t hi) {
    return integerValue(need(name), where(name), lo, hi);
}

std::optional<std::int64_t> Fields::optionalInteger(std::string_view name, std::int64_t lo,
                                                    std::int64_t hi) {
    const json* v = maybe(name);
    if (!v) return std::nullopt;
    return integerValue(*v, where(name), lo, hi);
}

bool Fields::boolean(std::string_view name) {
    return booleanValue(need(name), where(name));
}

// Both bounds are inclusive. The entries are not checked here; that is left to the caller.
const json& Fields::array(std::string_view name, std::size_t minSize, std::size_t maxSize) {
    const json& v = need(name);
    if (!v.is_array() || v.size() < minSize || v.size() > maxSize)
        failAt(where(name), "must be a list of " + std::to_string(minSize) + " to " +
                                std::to_string(maxSize) + " values");
    return v;
}

// Call it after the last read. It looks at this object's own keys, so a nested object needs its
// own Fields and its own call.
void Fields::finish() const {
    for (const auto& item : object_.items())
        if (std::find(read_.begin(), read_.end(), item.key()) == read_.end())
            failAt(where(item.key()), "is not a field of this message");
}

}  // namespace protocol::internal
