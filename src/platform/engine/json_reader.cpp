/*
 * Reads JSON in one forward pass over a byte range and hands the whole text to json::parse when
 * that pass gives up. readJson starts QuickReader::document, which calls value; value picks a
 * reader by the first byte, and objects and arrays call value again for their items. They share
 * one cursor, at_, which moves only forward, so after a false result the reader and its
 * half-filled output are of no further use and must be dropped.
 */
#include "platform/engine/internal/json_reader.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "platform/reflect/json.h"

namespace platform {

namespace {

using json = nlohmann::json;

// Each nesting level is a recursive call, so this bounds the stack used. The root is at depth 0,
// so 257 nested arrays with nothing in the innermost are still read here; one level more goes to
// the fallback.
constexpr int kMaxDepth = 256;

// A recursive-descent reader that gives up (returns false) at the first thing it does
// not take; the caller then asks nlohmann's parser, which decides and reports.
class QuickReader {
  public:
    QuickReader(const unsigned char* begin, const unsigned char* end) : at_(begin), end_(end) {}

    // Takes the text only if one value and the space after it use it up. For "1 2" the cursor
    // stops at the 2, short of end_, and the result is false.
    bool document(json& out) {
        if (!value(out, 0)) return false;
        skipSpace();
        return at_ == end_;
    }

  private:
    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    // Compares byte by byte and leaves at_ past the word. It does not look at what follows: in
    // truex the caller meets the x and refuses it.
    bool literal(const char* word) {
        for (const char* w = word; *w; ++w, ++at_)
            if (at_ == end_ || *at_ != static_cast<unsigned char>(*w)) return false;
        return true;
    }

    bool value(json& out, int depth) {
        skipSpace();
        if (at_ == end_ || depth > kMaxDepth) return false;
        switch (*at_) {
            case '{':
                return object(out, depth);
            case '[':
                return array(out, depth);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                out = true;
                return literal("true");
            case 'f':
                out = false;
                return literal("false");
            case 'n':
                out = nullptr;
                return literal("null");
            default:
                return number(out);
        }
    }

    // Reads the items of an object or array up to its `close` bracket, each by `item`.
    template <class Item>
    bool items(unsigned char close, Item item) {
        ++at_;  // the opening bracket
        skipSpace();
        if (at_ != end_ && *at_ == close) {
            ++at_;
            return true;
        }
        for (;;) {
            // An item is required after each comma, so [1,] comes back here at the closing
            // bracket, value finds no number there and the whole read fails.
            if (!item()) return false;
            skipSpace();
            if (at_ == end_) return false;
            const unsigned char c = *at_++;
            if (c == close) return true;
            if (c != ',') return false;
        }
    }

    bool object(json& out, int depth) {
        out = json::object();
        auto& members = out.get_ref<json::object_t&>();
        return items('}', [&] {
            skipSpace();
            std::string key;
            if (at_ == end_ || *at_ != '"' || !string(key)) return false;
            skipSpace();
            if (at_ == end_ || *at_ != ':') return false;
            ++at_;
            json item;
            if (!value(item, depth + 1)) return false;
            members[std::move(key)] = std::move(item);  // a repeated key keeps its last value
            return true;
        });
    }

    bool array(json& out, int depth) {
        out = json::array();
        auto& list = out.get_ref<json::array_t&>();
        return items(']', [&] {
            // The element is added first and filled in place, which saves a move. The reference
            // stays valid because list cannot grow again until this value is done.
            list.emplace_back();
            return value(list.back(), depth + 1);
        });
    }

    // Plain ASCII with the simple escapes; \u and anything beyond ASCII are left to
    // nlohmann (which also checks UTF-8).
    bool string(std::string& out) {
        ++at_;  // "
        // Marks the start of the bytes not yet copied. Text without escapes is appended in one
        // piece; a\nb takes three appends: a, the line break, b.
        const unsigned char* run = at_;
        for (;;) {
            if (at_ == end_) return false;
            const unsigned char c = *at_;
            if (c == '"') {
                out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(at_ - run));
                ++at_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c != '\\') {
                ++at_;
                continue;
            }
            out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(at_ - run));
            if (++at_ == end_) return false;
            switch (*at_) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    return false;
            }
            run = ++at_;
        }
    }

    // JSON's number grammar; integers as nlohmann keeps them (unsigned when not
    // negative, signed when negative), others as the nearest double.
    bool number(json& out) {
        const unsigned char* start = at_;
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_) return false;
        // A leading zero ends the integer part. For 012 the reader takes the 0 and stops at the 1,
        // which the caller refuses, as it is neither a comma, a closing bracket nor the end.
        if (*at_ == '0') {
            ++at_;
        } else if (*at_ >= '1' && *at_ <= '9') {
            while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
        } else {
            return false;
        }
        // Decided by spelling, not by value: 100 is stored as an integer, 1e2 and 100.0 as
        // doubles.
        bool integer = true;
        if (at_ != end_ && *at_ == '.') {
            integer = false;
            if (++at_ == end_ || *at_ < '0' || *at_ > '9') return false;
            while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            integer = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || *at_ < '0' || *at_ > '9') return false;
            while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
        }
        const char* first = reinterpret_cast<const char*>(start);
        const char* last = reinterpret_cast<const char*>(at_);
        if (integer) {
            if (negative) {
                int64_t v = 0;
                const auto r = std::from_chars(first, last, v);
                if (r.ec != std::errc() || r.ptr != last) return false;  // past 64 bits
                out = v;
            } else {
                uint64_t v = 0;
                const auto r = std::from_chars(first, last, v);
                // 18446744073709551615 still fits; one more is out of range here, and nlohmann
                // then stores it as a double.
                if (r.ec != std::errc() || r.ptr != last) return false;
                out = v;
            }
            return true;
        }
#if defined(__cpp_lib_to_chars)
        double v = 0;
        const auto r = std::from_chars(first, last, v);
        if (r.ec != std::errc() || r.ptr != last) return false;  // out of range: nlohmann says
        out = v;
        return true;
#else
        // A C++ library without floating-point from_chars (the browser's): strtod, which
        // in that C library always reads a '.' (no locale), on the number's own text.
        const std::string text(first, last);
        char* stop = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would otherwise be taken for this number's.
        errno = 0;
        const double v = std::strtod(text.c_str(), &stop);
        if (errno == ERANGE || stop != text.c_str() + text.size()) return false;  // nlohmann says
        out = v;
        return true;
#endif
    }

    const unsigned char* at_;
    const unsigned char* end_;
};

}  // namespace

// The text must have size readable bytes but needs no terminating zero. When the quick pass fails,
// json::parse starts over from the first byte, so the positions in its errors count from the start
// of the text.
nlohmann::json readJson(const unsigned char* text, size_t size) {
    json out;
    if (QuickReader(text, text + size).document(out)) return out;
    return json::parse(text, text + size);
}

}  // namespace platform
