/*
 * Writes the requested captures in order, emptying the queue first, so a failed one is not
 * retried.
 */
#include "platform/capture/frame_capture.h"

#include <utility>

namespace platform {

void FrameCapture::performPending(Log& log) {
    auto paths = std::move(pending_);
    pending_.clear();
    for (const std::string& path : paths) {
        std::string error;
        if (!captureDrawn(path, error)) log.error("screen capture failed: " + error);
    }
}

}  // namespace platform
