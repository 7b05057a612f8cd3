/*
 * Captures the screen to a file in the data folder and shares it with a text through the share
 * layer. The checks and the capture request run at once; a routine then polls until the picture
 * exists and calls Share, which builds the intent and opens the chooser. The file's existence is
 * the only signal between capture and sharing, which is why an old picture has to be gone before
 * the capture is requested.
 */
#include "share/native_share.h"
#include "platform/reflect/field_codec.h"

#include "platform/capture/screen_capture.h"
#include "platform/core/app_services.h"
#include "platform/core/errors.h"
#include "platform/core/facilities.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/services.h"
#include "platform/standins/share/share_intent.h"
#include "platform/standins/share/share_layer.h"

namespace share {

using platform::Intent;

const platform::TypeInfo& NativeShare::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<NativeShare>("NativeShare")
            .op("ShareScreenshotWithText", &NativeShare::ShareScreenshotWithText)
            .field("ScreenshotName", &NativeShare::ScreenshotName);
    return info;
}

void NativeShare::ShareScreenshotWithText(std::string text) {
    platform::Services& s = services();
    // Without a data folder the path would land in the file system's root, and a name
    // with folders in it would reach outside the data folder: both are refused.
    if (s.app.dataFolder().empty()) {
        s.log.error("Cannot share a screenshot: the app has no data folder");
        return;
    }
    if (!platform::isPlainFileName(ScreenshotName)) {
        s.log.error("Cannot share a screenshot: \"" + ScreenshotName + "\" is not a file name");
        return;
    }
    // The capture gets only the name and the routine waits on this full path, so both must lead to
    // the same file.
    const std::string path = platform::dataFilePath(s.app, ScreenshotName);
    // Only a new capture may satisfy the wait below, so the old picture goes first.
    if (s.files.exists(path) && !s.files.remove(path)) {
        s.log.error("Cannot share a screenshot: the old " + path + " cannot be deleted");
        return;
    }
    if (auto* capture = s.facilities.find<platform::ScreenCapture>())
        capture->captureScreenshot(ScreenshotName);
    else
        s.log.error("Screen capture is not available; nothing will be shared");
    s.log.info("Screenshot path: " + path + " Text: " + text);
    // The wait runs as a routine, so this call returns before anything is shared.
    startRoutine(delayShare(path, text));
}

// Takes its strings by value: the routine outlives the call that started it, and references to the
// caller's strings would dangle at the first wait.
platform::Routine NativeShare::delayShare(std::string path, std::string text) {
    services().log.info("Delay share");
    while (!services().files.exists(path)) co_await platform::WaitForSeconds{kSharePollSeconds};
    Share(text, path, "", "");
}

void NativeShare::Share(const std::string& shareText, const std::optional<std::string>& imagePath,
                        const std::string& /*url*/, const std::string& subject) {
    Intent intent;
    intent.setAction(Intent::ACTION_SEND);
    // A missing or empty path gives a text-only share; otherwise the picture travels as a stream
    // and the type names it as PNG.
    if (imagePath && !imagePath->empty()) {
        intent.putExtra(Intent::EXTRA_STREAM, platform::fileUri(*imagePath));
        intent.setType("image/png");
    } else {
        intent.setType("text/plain");
    }
    // Added in both cases, so the text accompanies the picture too.
    intent.putExtra(Intent::EXTRA_TEXT, shareText);

    auto* activity = services().facilities.find<platform::ShareLayer>();
    // Thrown only once the picture exists, since Share runs after the wait.
    if (!activity) throw platform::MissingReference("no share layer to open the share sheet from");
    activity->startActivity(Intent::createChooser(intent, subject));
}

}  // namespace share
