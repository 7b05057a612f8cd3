#include "platform/backends/web/browser_share.h"

#include <emscripten.h>

#include "platform/standins/share/shared_item.h"

namespace platform::web {

ShareLayer::Handler browserShareHandler() {
    return [](const Intent& send) -> ShareOutcome {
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
        switch (way) {
            case 1:
                return ShareOutcome::to("the browser's share sheet");
            case 2:
                return ShareOutcome::to("downloaded by the browser");
            default:
                return ShareOutcome::failed("this browser can neither share nor download");
        }
    };
}

}  // namespace platform::web
