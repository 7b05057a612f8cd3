// Share intents: the small message a game builds to hand a picture and a text to the
// system's share sheet. An intent has an action, a type and named extras; a chooser
// wraps the intent to send and gives the sheet its title. Intents are plain values,
// copied into the share layer's record when started.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/reflect/json_fwd.h"

namespace platform {

struct Intent {
    // Actions.
    static constexpr const char* ACTION_SEND = "ACTION_SEND";
    static constexpr const char* ACTION_CHOOSER = "ACTION_CHOOSER";
    // Extras.
    static constexpr const char* EXTRA_STREAM = "EXTRA_STREAM";  // URI of the item sent
    static constexpr const char* EXTRA_TEXT = "EXTRA_TEXT";

    std::string action;
    std::string type;  // MIME type of what is sent: "image/png", "text/plain"
    std::map<std::string, std::string> extras;
    // A chooser's wrapped intent and title (empty otherwise).
    std::shared_ptr<const Intent> target;
    std::string title;

    void setAction(std::string a) { action = std::move(a); }
    void setType(std::string t) { type = std::move(t); }
    void putExtra(const std::string& key, std::string value) { extras[key] = std::move(value); }
    // The extra under `key`, or nullptr when there is none.
    const std::string* extra(const std::string& key) const;

    // A chooser for `target` titled `title` ("" for the sheet's own title).
    static Intent createChooser(const Intent& target, const std::string& title);

    nlohmann::json toJson() const;
};

// "file://" + path, as the URI of a file to stream.
std::string fileUri(const std::string& path);
// The path of a "file://" URI; empty when `uri` is not one.
std::string pathOfFileUri(const std::string& uri);

}  // namespace platform
