// The desktop's way of sharing: there is no share sheet, so the picture is copied into
// the user's pictures folder under a time-stamped name ("Ludo-2024-05-01-15-30-12.png"),
// the text is put beside it in a .txt file of the same name, and the picture is opened
// with the desktop's opener, where the player can pass it on. A text alone (an
// invitation's link) goes to the clipboard instead, to paste wherever the player likes.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/standins/share/share_layer.h"
#include "platform/standins/share/shared_item.h"  // isWholePng

namespace platform {

// What the player is told of a text put on the clipboard.
inline constexpr const char* kCopiedNotice = "Copied to the clipboard";

struct DesktopShareSettings {
    // The folder to save into ("" when there is none); created when missing.
    std::function<std::string()> picturesFolder;
    // Opens a saved file for the player (the desktop's opener, started without a shell).
    std::function<void(const std::string& path)> open;
    // The time stamped into the names.
    std::function<std::time_t()> now;
    // Puts a text on the clipboard (throws when it cannot); none: a text alone is saved
    // and opened as a picture is.
    std::function<void(const std::string& text)> copyText;
};

// Settings for the real desktop: userPicturesFolder(), openWithDesktopOpener, the clock.
DesktopShareSettings defaultDesktopShareSettings();

// A share handler that saves and opens as above. An "image/png" stream must be a whole
// PNG file; anything it cannot read, check or save is a failed delivery with the reason,
// and nothing half-made is left in the pictures folder.
ShareLayer::Handler desktopShareHandler(DesktopShareSettings settings);

}  // namespace platform
