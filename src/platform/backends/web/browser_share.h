// Sharing on the web: the picture and the text go to the browser's share sheet (the Web
// Share API with the PNG as a file) where there is one; elsewhere the picture is
// downloaded and the text copied to the clipboard. The page (web/page.js) does the
// browser's part.
#pragma once

#include "platform/standins/share/share_layer.h"

namespace platform::web {

ShareLayer::Handler browserShareHandler();

}  // namespace platform::web
