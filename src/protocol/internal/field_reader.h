// Reading a message's fields out of a parsed JSON object, strictly: every field the kind
// has is read once through these, finish() then refuses any field left unread, and each
// read checks type and range. A failure throws DecodeFailure with a sentence naming the
// field (its path, "room.seats[1].name") and what was wrong; decode.cpp turns it into
// the result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/json.h"
#include "protocol/names.h"

namespace protocol::internal {

struct DecodeFailure {
    std::string detail;
};

[[noreturn]] void failAt(std::string_view where, std::string_view what);

// The checks of single values, each given the value's path for its message.
std::int64_t integerValue(const nlohmann::json& v, std::string_view where, std::int64_t lo,
                          std::int64_t hi);
bool booleanValue(const nlohmann::json& v, std::string_view where);
const std::string& stringValue(const nlohmann::json& v, std::string_view where);

template <class E>
E tokenValue(const nlohmann::json& v, std::string_view where) {
    const std::string& word = stringValue(v, where);
    if (auto e = parseToken<E>(word)) return *e;
    failAt(where, "\"" + word + "\" is not one of its words");
}

// Text kinds the protocol uses.
std::string codeValue(const nlohmann::json& v, std::string_view where);  // upper-cased
std::string hexValue(const nlohmann::json& v, std::string_view where, std::size_t digits);
std::string nameValue(const nlohmann::json& v, std::string_view where);
std::string urlValue(const nlohmann::json& v, std::string_view where);

class Fields {
  public:
    // Throws DecodeFailure when `object` is not a JSON object. `path` prefixes the
    // fields' names in messages ("" at the top).
    Fields(const nlohmann::json& object, std::string path);

    // The field's value, which must be there (and not null).
    const nlohmann::json& need(std::string_view name);
    // The field's value, or nullptr when it is left out (null is refused).
    const nlohmann::json* maybe(std::string_view name);

    std::int64_t integer(std::string_view name, std::int64_t lo, std::int64_t hi);
    std::optional<std::int64_t> optionalInteger(std::string_view name, std::int64_t lo,
                                                std::int64_t hi);
    bool boolean(std::string_view name);
    template <class E>
    E token(std::string_view name) {
        return tokenValue<E>(need(name), where(name));
    }
    // An array of minSize..maxSize elements.
    const nlohmann::json& array(std::string_view name, std::size_t minSize, std::size_t maxSize);

    // The path of a field, for messages and nested readers.
    std::string where(std::string_view name) const;

    // Refuses any field of the object that no call above has read.
    void finish() const;

  private:
    const nlohmann::json& object_;
    std::string path_;
    std::vector<std::string> read_;
};

}  // namespace protocol::internal
