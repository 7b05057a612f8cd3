/*
 * Builds, looks into and serialises share intents, and converts between paths and file URIs
 * without any percent-encoding.
 */
#include "platform/standins/share/share_intent.h"

#include "platform/reflect/json.h"

namespace platform {

namespace {

constexpr std::string_view kFileScheme = "file://";

}  // namespace

const std::string* Intent::extra(const std::string& key) const {
    auto it = extras.find(key);
    return it == extras.end() ? nullptr : &it->second;
}

Intent Intent::createChooser(const Intent& target, const std::string& title) {
    Intent chooser;
    chooser.action = ACTION_CHOOSER;
    // The copy is const and shared: later changes to the caller's intent do not reach the chooser.
    chooser.target = std::make_shared<const Intent>(target);
    chooser.title = title;
    return chooser;
}

nlohmann::json Intent::toJson() const {
    nlohmann::json j = {{"action", action}};
    // The presence of a target, not the action, marks a chooser.
    if (target) {
        j["title"] = title;
        j["intent"] = target->toJson();
    } else {
        j["type"] = type;
        j["extras"] = extras;
    }
    return j;
}

std::string fileUri(const std::string& path) {
    return std::string(kFileScheme) + path;
}

std::string pathOfFileUri(const std::string& uri) {
    if (uri.size() <= kFileScheme.size() || uri.compare(0, kFileScheme.size(), kFileScheme) != 0)
        return "";
    return uri.substr(kFileScheme.size());
}

}  // namespace platform
