// A small writer of compact JSON text, in the order the calls give (so a message starts
// with its "t" and "seq"): the protocol's frames and the room server's stored rooms,
// written straight into one string without a tree of values. Strings are escaped; the
// caller passes valid UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

class JsonWriter {
  public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view k);

    void value(std::string_view s);
    void value(const char* s) { value(std::string_view(s)); }
    void value(bool b);
    void value(std::int64_t i);
    void value(std::uint64_t u);
    void value(int i) { value(static_cast<std::int64_t>(i)); }

    // key then value.
    template <class T>
    void field(std::string_view k, const T& v) {
        key(k);
        value(v);
    }

    std::string take() { return std::move(out_); }

  private:
    void separate();

    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool afterKey_ = false;
};

}  // namespace protocol
