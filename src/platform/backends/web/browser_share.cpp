/*
 * Hands share requests and plain texts to the page's script, and turns the number the page answers
 * into a share outcome. A request that cannot be read fails with its reason before the page is
 * asked.
 */
#include "platform/backends/web/browser_share.h"

#include <emscripten.h>

#include "platform/standins/share/shared_item.h"

namespace platform::web {

namespace {

constexpr const char* kCopiedNotice = "Copied to the clipboard";

}  // namespace

ShareLayer::Handler browserShareHandler() {
    return [](const Intent& send) -> ShareOutcome {
        // Lives only until the handler returns, so the page is given its own copies of the picture
        // (slice) and the strings. An empty picture is passed as null.
        SharedItem item;
        std::string error;
        if (!readSharedItem(send, item, error)) return ShareOutcome::failed(error);
        // The page answers at once with the way it took; the sheet itself is the
        // browser's and reports nothing back that the game waits for.
        const int way = EM_ASM_INT(
            {
                if (!Module.ludoPage) return 0;
                const picture = $1 ? HEAPU8.slice($0, $0 + $1) : null;
                return Module.ludoPage.share(picture, UTF8ToString($2), UTF8ToString($3));
            },
            item.picture.data(), static_cast<int>(item.picture.size()), item.text.c_str(),
            ("Ludo" + item.extension).c_str());
        // Without a page object the answer is 0, which ends in the default case like any unknown
        // number.
        switch (way) {
            case 1:
                return ShareOutcome::to("the browser's share sheet");
            case 2:
                return ShareOutcome::to("downloaded by the browser");
            case 3:
                return ShareOutcome::to("the page's clipboard", kCopiedNotice);
            default:
                return ShareOutcome::failed("this browser can neither share nor download");
        }
    };
}

void copyInBrowser(const std::string& text) {
    EM_ASM(
        {
            if (Module.ludoPage) Module.ludoPage.copy(UTF8ToString($0));
        },
        text.c_str());
}

}  // namespace platform::web
