/*
 * Parses JSON text through the library's event interface, so that repeated keys and deep nesting
 * are refused while the value is being built. parseStrict hands a StrictBuilder to the parser,
 * which calls it for each scalar, key and bracket. The builder writes straight into the caller's
 * result and keeps a stack of pointers to the containers still open. A handler that returns false
 * stops the parse, and the first reason recorded becomes the error.
 */
#include "protocol/internal/strict_json.h"

#include <utility>
#include <vector>

namespace protocol::internal {
namespace {

using json = nlohmann::json;

// Builds the value as the library's own DOM parser would, refusing repeated keys and
// deep nesting on the way.
class StrictBuilder {
  public:
    StrictBuilder(json& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return put(json(nullptr)); }
    bool boolean(bool v) { return put(json(v)); }
    bool number_integer(json::number_integer_t v) { return put(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return put(json(v)); }
    bool number_float(json::number_float_t v, const std::string&) { return put(json(v)); }
    bool string(json::string_t& v) { return put(json(std::move(v))); }
    bool binary(json::binary_t&) { return fail("binary values are not JSON text"); }

    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(json::string_t& k) {
        json& object = *stack_.back();
        // Earlier members are already stored when the next key arrives, so {"a":1,"a":2} is
        // refused at the second "a", before its value is read.
        if (object.contains(k)) return fail("the key \"" + k + "\" appears twice");
        pendingKey_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        if (error_.empty()) error_ = "not valid JSON at byte " + std::to_string(position);
        return false;
    }

    const std::string& error() const { return error_; }

  private:
    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

    // Places v where the parse stands: the root, the next array element or the pending key.
    json* place(json v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        // Pointers on the stack stay valid because a container gains no elements while a child of
        // it is open. An array can move its elements only after that child is closed and popped.
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        json& slot = parent[pendingKey_];
        slot = std::move(v);
        return &slot;
    }

    bool put(json v) {
        place(std::move(v));
        return true;
    }

    bool open(json v) {
        // Checked before the container is placed. With maxDepth 2, [[1]] passes and a third open
        // bracket is refused; scalars do not count.
        if (stack_.size() >= maxDepth_)
            return fail("nested deeper than " + std::to_string(maxDepth_) + " levels");
        stack_.push_back(place(std::move(v)));
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    json& root_;
    std::size_t maxDepth_;
    std::vector<json*> stack_;
    std::string pendingKey_;
    std::string error_;
};

}  // namespace

StrictParse parseStrict(std::string_view text, std::size_t maxDepth) {
    StrictParse out;
    StrictBuilder builder(out.value, maxDepth);
    bool ok = false;
    try {
        // The final true makes the parser refuse anything but whitespace after the first complete
        // value.
        ok = json::sax_parse(text, &builder, json::input_format_t::json, true);
    } catch (const nlohmann::json::exception& e) {
        out.error = std::string("not valid JSON: ") + e.what();
        return out;
    }
    // An empty error means success to the caller, so a failed parse must leave some text here.
    if (!ok) out.error = builder.error().empty() ? "not valid JSON" : builder.error();
    return out;
}

}  // namespace protocol::internal
