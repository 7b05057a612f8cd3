/*
 * Checks a screenshot request, passes it to the frame source and keeps a record of it, refused or
 * not. The record covers only the request: the picture is written later, so a failure at that
 * point does not show in it.
 */
#include "platform/capture/screen_capture.h"

#include <filesystem>

#include "platform/core/app_services.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/reflect/json.h"

namespace platform {

bool isPlainFileName(const std::string& name) {
    // A null character is refused because C file calls would end the path there.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

ScreenCapture::ScreenCapture(const AppServices& app, Log& log, std::shared_ptr<FrameSource> frames)
    : app_(app), log_(log), frames_(std::move(frames)) {}

std::string dataFilePath(const AppServices& app, const std::string& fileName) {
    if (app.dataFolder().empty()) return "";
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(app.dataFolder(), ec);
    // With the working folder "/home/app", data folder "data" and name "a.png" give
    // "/home/app/data/a.png". If the working folder cannot be read, the data folder is used as
    // given.
    return (ec ? app.dataFolder() : folder.string()) + "/" + fileName;
}

bool ScreenCapture::captureScreenshot(const std::string& fileName) {
    nlohmann::json request = {{"file", fileName}};
    std::string error;
    if (!isPlainFileName(fileName)) {
        error = "\"" + fileName + "\" is not a plain file name";
    } else if (app_.dataFolder().empty()) {
        error = "the app has no data folder to put it in";
    } else if (!frames_) {
        error = "nothing draws the frame";
    } else {
        const std::string path = dataFilePath(app_, fileName);
        request["path"] = path;
        // From here an empty error means success, so text left by a successful request is cleared
        // and a failure without a reason gets one.
        if (frames_->requestFrame(path, error))
            error.clear();
        else if (error.empty())
            error = "the frame cannot be captured";
    }
    if (!error.empty()) {
        request["refused"] = error;
        log_.error("Screen capture of " + fileName + " failed: " + error);
    }
    requests_.push_back(std::move(request));
    return error.empty();
}

void installScreenCapture(Engine& engine, std::shared_ptr<FrameSource> frames) {
    auto capture = std::make_shared<ScreenCapture>(engine.app(), engine.log(), std::move(frames));
    engine.facilities().install<ScreenCapture>(capture);
    // The weak pointer keeps the recorder from holding the capture alive; once the capture is
    // gone, the record is an empty array.
    engine.addRecorder("captures", [weak = std::weak_ptr<ScreenCapture>(capture)] {
        auto live = weak.lock();
        return live ? live->record() : nlohmann::json::array();
    });
}

}  // namespace platform
