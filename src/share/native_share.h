// NativeShare: shares a picture of the current screen together with a text through the
// platform's share sheet. It captures the screen into a PNG in the app's data folder,
// waits until the file exists, then hands the file and the text on as a send intent.
// Nothing in the game calls it; a control of the scene binds ShareScreenshotWithText
// with the text to share as its argument.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/reflect/type_info.h"

namespace share {

// Seconds between two looks for the screenshot file.
inline constexpr double kSharePollSeconds = 0.05;

class NativeShare : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    // File name of the screenshot in the app's data folder; every share overwrites it.
    std::string ScreenshotName = "ScreenshotLudo.png";

    // Deletes an older screenshot, asks for a capture of this frame, and starts a routine
    // that shares the new file with `text` as soon as it exists. A routine that is still
    // waiting when this component goes shares nothing. With no data folder, or a
    // ScreenshotName that is not a plain file name, or an old file that cannot be
    // deleted, it logs why and shares nothing.
    void ShareScreenshotWithText(std::string text);

    // Opens the share sheet for `shareText` and, when given, the PNG at `imagePath` (an
    // empty path counts as none); `subject` titles the chooser; `url` is not used.
    // Throws MissingReference when the platform has no share layer.
    void Share(const std::string& shareText, const std::optional<std::string>& imagePath,
               const std::string& url, const std::string& subject);

  private:
    platform::Routine delayShare(std::string path, std::string text);
};

}  // namespace share
