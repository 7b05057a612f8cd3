#include "platform/backends/linux_desktop/share_desktop.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/backends/linux_desktop/desktop_opener.h"
#include "platform/backends/linux_desktop/internal/share_pictures_folder.h"
#include "platform/core/app_services.h"
#include "platform/core/files.h"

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
    const std::string* stream = send.extra(Intent::EXTRA_STREAM);
    const std::string* textExtra = send.extra(Intent::EXTRA_TEXT);
    const std::string text = textExtra ? *textExtra : "";

    std::vector<uint8_t> picture;
    std::string extension = ".txt";
    if (stream) {
        const std::string source = pathOfFileUri(*stream);
        if (source.empty() || source.front() != '/')
            return ShareOutcome::failed("only local files can be shared, not " + *stream);
        ReadResult read = files.readAll(source);
        if (!read.ok()) return ShareOutcome::failed(read.error);
        if (send.type == "image/png" && !isWholePng(read.bytes))
            return ShareOutcome::failed(source + " is not a whole PNG picture");
        picture = std::move(read.bytes);
        extension = fs::path(source).extension().string();
        if (extension.empty() || extension == ".txt") extension = ".png";
    } else if (text.empty()) {
        return ShareOutcome::failed("nothing to share: no picture and no text");
    }

    const std::string folder = settings.picturesFolder ? settings.picturesFolder() : "";
    if (folder.empty())
        return ShareOutcome::failed("there is no pictures folder to save into (HOME is not set)");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return ShareOutcome::failed("cannot make the folder " + folder + ": " + ec.message());

    const std::string stem =
        freeStem(folder, settings.now ? settings.now() : std::time(nullptr), extension);
    const std::string saved = stem + extension;
    if (stream && !files.writeAtomically(saved, picture))
        return ShareOutcome::failed("cannot save the picture to " + saved);
    if (!text.empty() && !files.writeAtomically(stem + ".txt", bytesOf(text + "\n"))) {
        if (stream) files.remove(saved);
        return ShareOutcome::failed("cannot save the text to " + stem + ".txt");
    }
    if (settings.open) settings.open(saved);
    return ShareOutcome::to(saved);
}

}  // namespace

bool isWholePng(const std::vector<uint8_t>& bytes) {
    static constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // An empty IEND chunk: length 0, the name, and its fixed checksum.
    static constexpr std::array<uint8_t, 12> kEnd{0,   0,   0,    0,    'I',  'E',
                                                  'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    return bytes.size() >= kSignature.size() + kEnd.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin()) &&
           std::equal(kEnd.begin(), kEnd.end(), bytes.end() - kEnd.size());
}

DesktopShareSettings defaultDesktopShareSettings() {
    return {userPicturesFolder, openWithDesktopOpener, [] { return std::time(nullptr); }};
}

ShareLayer::Handler desktopShareHandler(DesktopShareSettings settings) {
    return [settings = std::move(settings)](const Intent& send) { return deliver(settings, send); };
}

}  // namespace platform
