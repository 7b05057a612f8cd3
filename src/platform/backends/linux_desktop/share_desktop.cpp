/*
 * Turns a share intent into saved files or a clipboard text. The handler made by
 * desktopShareHandler keeps its settings and passes them with each intent to deliver, which reads
 * the item, hands a text alone to the clipboard when there is one, and otherwise saves under a
 * free time-stamped name and opens the result. A step that fails to read, copy or save ends the
 * delivery with the reason in the ShareOutcome.
 */
#include "platform/backends/linux_desktop/share_desktop.h"

#include <filesystem>

#include "platform/backends/linux_desktop/desktop_opener.h"
#include "platform/backends/linux_desktop/internal/share_pictures_folder.h"
#include "platform/core/app_services.h"
#include "platform/core/files.h"
#include "platform/standins/share/shared_item.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string timeStamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &local) == 0) return "picture";
    return text;
}

// "<folder>/Ludo-<stamp>", with "-2", "-3"... when an earlier share took that name, so a
// picture and a text of one name always belong to one share.
std::string freeStem(const std::string& folder, std::time_t when, const std::string& extension) {
    const std::string base = folder + "/Ludo-" + timeStamp(when);
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string stem = n == 1 ? base : base + "-" + std::to_string(n);
        // All three names must be free: if a text-only share left Ludo-X.txt, a new picture takes
        // Ludo-X-2.png, or its own text would land on the older one's name. A lookup that fails
        // counts as free, since exists() then returns false.
        if (!fs::exists(stem + extension, ec) && !fs::exists(stem + ".txt", ec) &&
            !fs::exists(stem + ".png", ec))
            return stem;
    }
}

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

ShareOutcome deliver(const DesktopShareSettings& settings, const Intent& send) {
    const Files files;
    SharedItem item;
    std::string error;
    if (!readSharedItem(send, item, error)) return ShareOutcome::failed(error);
    if (!item.hasPicture && settings.copyText) {
        // A std::exception from copyText becomes a failed outcome here instead of leaving the
        // handler.
        try {
            settings.copyText(item.text);
        } catch (const std::exception& e) {
            return ShareOutcome::failed(std::string("cannot copy the text: ") + e.what());
        }
        return ShareOutcome::to("the clipboard", kCopiedNotice);
    }
    const std::string extension = item.hasPicture ? item.extension : ".txt";
    const std::string& text = item.text;

    const std::string folder = settings.picturesFolder ? settings.picturesFolder() : "";
    if (folder.empty())
        return ShareOutcome::failed("there is no pictures folder to save into (HOME is not set)");
    std::error_code ec;
    // A folder that is already there sets no error.
    fs::create_directories(folder, ec);
    if (ec) return ShareOutcome::failed("cannot make the folder " + folder + ": " + ec.message());

    const std::string stem =
        freeStem(folder, settings.now ? settings.now() : std::time(nullptr), extension);
    const std::string saved = stem + extension;
    if (item.hasPicture && !files.writeAtomically(saved, item.picture))
        return ShareOutcome::failed("cannot save the picture to " + saved);
    if (!text.empty() && !files.writeAtomically(stem + ".txt", bytesOf(text + "\n"))) {
        // The picture was written first, so it is taken back when its text fails. A text alone has
        // saved nothing yet.
        if (item.hasPicture) files.remove(saved);
        return ShareOutcome::failed("cannot save the text to " + stem + ".txt");
    }
    if (settings.open) settings.open(saved);
    return ShareOutcome::to(saved);
}

}  // namespace

DesktopShareSettings defaultDesktopShareSettings() {
    // copyText, the last member, stays empty: with these defaults a text alone is saved and opened
    // unless the caller sets one.
    return {userPicturesFolder, openWithDesktopOpener, [] { return std::time(nullptr); }, {}};
}

ShareLayer::Handler desktopShareHandler(DesktopShareSettings settings) {
    return [settings = std::move(settings)](const Intent& send) { return deliver(settings, send); };
}

}  // namespace platform
