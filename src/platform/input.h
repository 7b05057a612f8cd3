// Input of one frame: pointer clicks (in design units) and the back key, queued by the
// back end and consumed in the input phase of the frame.
#pragma once

#include <utility>
#include <vector>

#include "platform/vec.h"

namespace platform {

class Input {
  public:
    void queueClick(Vec2 at) { clicks_.push_back(at); }
    void queueBackKey() { backQueued_ = true; }

    // Whether the back key (Escape) went down during this frame.
    bool backKeyDown() const { return backThisFrame_; }

    // Called by the engine at the start of a frame.
    std::vector<Vec2> beginFrame() {
        backThisFrame_ = backQueued_;
        backQueued_ = false;
        return std::exchange(clicks_, {});
    }

  private:
    std::vector<Vec2> clicks_;
    bool backQueued_ = false;
    bool backThisFrame_ = false;
};

}  // namespace platform
