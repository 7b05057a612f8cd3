/*
 * Appends JSON text to one string as the calls arrive, without checking that they nest properly.
 * Values and opening brackets go through separate(), which picks the comma from a stack of flags,
 * one per open container, so begin and end calls must pair up.
 */
#include "protocol/json_writer.h"

namespace protocol {

void JsonWriter::separate() {
    // A value after its key takes no comma: key() has already dealt with the comma and cleared the
    // container's flag.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

void JsonWriter::beginObject() {
    separate();
    out_ += '{';
    first_.push_back(true);
}

void JsonWriter::endObject() {
    out_ += '}';
    first_.pop_back();
}

void JsonWriter::beginArray() {
    separate();
    out_ += '[';
    first_.push_back(true);
}

void JsonWriter::endArray() {
    out_ += ']';
    first_.pop_back();
}

void JsonWriter::key(std::string_view k) {
    value(k);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::value(std::string_view s) {
    separate();
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (b < 0x20) {
            out_ += "\\u00";
            out_ += kHex[b >> 4];
            out_ += kHex[b & 15];
        } else {
            out_ += c;
        }
    }
    out_ += '"';
}

void JsonWriter::value(bool b) {
    separate();
    out_ += b ? "true" : "false";
}

void JsonWriter::value(std::int64_t i) {
    separate();
    out_ += std::to_string(i);
}

void JsonWriter::value(std::uint64_t u) {
    separate();
    out_ += std::to_string(u);
}

}  // namespace protocol
