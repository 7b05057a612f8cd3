// Links on the web: a store page becomes its https address (a browser cannot open
// "market://" links), and links open in a new tab through the page.
#pragma once

#include <string>

namespace platform::web {

// The address to open in a browser for `url`: http and https links as they are, a
// "market://details?id=NAME" store page as the store's https page for NAME; "" for any
// other scheme (javascript:, file:, ...), which is never opened.
std::string browserUrlFor(const std::string& url);

// Opens browserUrlFor(url) in a new tab (without access back to the game's page); does
// nothing when that is "".
void openInBrowser(const std::string& url);

}  // namespace platform::web
