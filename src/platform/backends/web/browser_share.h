// Sharing on the web: the picture and the text go to the browser's share sheet (the Web
// Share API with the PNG as a file) where there is one; elsewhere the picture is
// downloaded and the text copied to the clipboard (a text alone is only copied). The page
// (web/page.js) does the browser's part.
#pragma once

#include <string>

#include "platform/standins/share/share_layer.h"

namespace platform::web {

ShareLayer::Handler browserShareHandler();

// Puts a text on the page's clipboard (AppServices' clipboard on the web); where the
// browser gives no clipboard (a page served over plain http to another machine), the
// page shows the text in a box to copy it from.
void copyInBrowser(const std::string& text);

}  // namespace platform::web
