/*
 * Records each request before passing it on, so the record stands even if the handler throws.
 */
#include "platform/core/app_services.h"

namespace platform {

void AppServices::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    if (opener_) opener_(url);
}

void AppServices::copyText(const std::string& text) {
    copiedTexts_.push_back(text);
    if (clipboard_) clipboard_(text);
}

}  // namespace platform
