/*
 * Decides which links go to the browser and passes those to the page. openInBrowser sends only
 * what browserUrlFor returns, so support for another scheme belongs there.
 */
#include "platform/backends/web/browser_links.h"

#include <emscripten.h>

#include <cctype>

namespace platform::web {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Store page names are package names: letters, digits, '_' and '.'.
bool isPackageName(const std::string& name) {
    // The loop below would accept an empty name.
    if (name.empty()) return false;
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
    return true;
}

}  // namespace

std::string browserUrlFor(const std::string& url) {
    static const std::string kStore = "market://details?id=";
    if (startsWith(url, kStore)) {
        const std::string name = url.substr(kStore.size());
        // "com.a_b" is appended unchanged, while "com.a&x=1" gives "" because of the '&', so a
        // name cannot add query parameters of its own.
        return isPackageName(name) ? "https://play.google.com/store/apps/details?id=" + name : "";
    }
    if (startsWith(url, "https://") || startsWith(url, "http://")) return url;
    return "";
}

void openInBrowser(const std::string& url) {
    const std::string address = browserUrlFor(url);
    if (address.empty()) return;
    EM_ASM(
        {
            if (Module.ludoPage) Module.ludoPage.openUrl(UTF8ToString($0));
        },
        address.c_str());
}

}  // namespace platform::web
