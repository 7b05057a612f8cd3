/*
 * Records a URL before the opener runs, if one is set.
 */
#include "platform/core/app_services.h"

namespace platform {

void AppServices::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    if (opener_) opener_(url);
}

}  // namespace platform
