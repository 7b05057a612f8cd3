/*
 * Hands queued clicks and the back key over once per frame and passes them to callbacks tied to an
 * owner component. Callbacks whose owner has expired or been destroyed are dropped just before the
 * list is used. Each callback runs through runGuarded.
 */
#include "platform/core/input.h"

#include "platform/core/callback_boundary.h"
#include "platform/core/component.h"

namespace platform {

std::vector<Vec2> Input::beginFrame(Log& log) {
    // Several presses queued before one frame count as one.
    backThisFrame_ = std::exchange(backQueued_, false);
    std::erase_if(backHandlers_, [](const Handler& h) {
        auto owner = h.owner.lock();
        return !owner || owner->isDestroyed();
    });
    if (backThisFrame_) {
        for (auto it = backHandlers_.rbegin(); it != backHandlers_.rend(); ++it) {
            bool consumed = false;
            auto handler = it->handle;  // the handler may add handlers
            runGuarded(log, "back key", [&] { consumed = handler(); });
            if (consumed) {
                // A consumed key makes backKeyDown report false for this frame.
                backThisFrame_ = false;
                break;
            }
        }
    }
    return std::exchange(clicks_, {});
}

void Input::clicked(Button& button, Log& log) {
    std::erase_if(clickListeners_, [](const Listener& l) {
        auto owner = l.owner.lock();
        return !owner || owner->isDestroyed();
    });
    const auto listeners = clickListeners_;  // a listener may add listeners
    for (const Listener& l : listeners) runGuarded(log, "click listener", [&] { l.tell(button); });
}

}  // namespace platform
