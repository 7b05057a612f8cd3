/*
 * Turns record text into fields, lists and numbers, strictly. A record is cut at ";" and then at
 * "=", a field's value can be cut again by recordList, and a single value ends in recordNumber.
 * Nothing is trimmed or defaulted: the first fault throws, so a caller gets a whole result or
 * none.
 */
#include "rules/record_fields.h"

#include <charconv>

namespace rules {

std::vector<std::string> splitAt(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t at = 0;
    while (true) {
        const size_t end = text.find(sep, at);
        // A separator at the end leaves one more, empty part: "1,0," gives "1", "0" and "". So
        // recordList counts it as a value, and recordFields refuses a record that ends in ";".
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return out;
        at = end + 1;
    }
}

std::map<std::string, std::string> recordFields(const std::string& text) {
    if (text.empty()) throw RecordError("the record is empty");
    std::map<std::string, std::string> fields;
    for (const auto& pair : splitAt(text, ';')) {
        // Only the first "=" divides the pair, so "a=b=c" is field "a" with the value "b=c".
        const auto eq = pair.find('=');
        if (eq == std::string::npos) throw RecordError("\"" + pair + "\" is not field=value");
        if (!fields.emplace(pair.substr(0, eq), pair.substr(eq + 1)).second)
            throw RecordError(pair.substr(0, eq) + " appears twice");
    }
    return fields;
}

std::vector<std::string> recordList(const std::string& field, const std::string& text, char sep,
                                    size_t count) {
    auto parts = splitAt(text, sep);
    if (parts.size() != count)
        throw RecordError(field + ": " + std::to_string(count) + " values expected, found " +
                          std::to_string(parts.size()));
    return parts;
}

int recordNumber(const std::string& field, const std::string& text, int min, int max) {
    int v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 and only the
    // end check refuses it. A number too large for int also lands here, not in the range check.
    if (text.empty() || ec != std::errc() || p != text.data() + text.size())
        throw RecordError(field + ": \"" + text + "\" is not a number");
    if (v < min || v > max)
        throw RecordError(field + ": " + text + " is outside " + std::to_string(min) + " to " +
                          std::to_string(max));
    return v;
}

}  // namespace rules
