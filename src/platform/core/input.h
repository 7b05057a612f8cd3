// Input of one frame: pointer clicks (in design units) and the back key, queued by the
// back end and consumed in the input phase of the frame. One per engine: the back end
// queues on the engine's thread, between frames. Handlers and listeners hold their owner
// weakly and end with it.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/vec.h"

namespace platform {

class Button;
class Component;
class Log;

class Input {
  public:
    void queueClick(Vec2 at) { clicks_.push_back(at); }
    void queueBackKey() { backQueued_ = true; }

    // Whether the back key (Escape) went down during this frame.
    bool backKeyDown() const { return backThisFrame_; }

    // Something on top of the game (a full-screen ad) that takes the back key before
    // the game sees it: the handler returns true when it consumed the key. The newest
    // live handler is asked first; a handler ends with its owner.
    using BackHandler = std::function<bool()>;
    void addBackHandler(const std::shared_ptr<Component>& owner, BackHandler handler) {
        backHandlers_.push_back({owner, std::move(handler)});
    }

    // Told after every click that reached a button (a tap sound, say); a listener ends
    // with its owner. Listeners are told in the order they were added.
    using ClickListener = std::function<void(Button&)>;
    void addClickListener(const std::shared_ptr<Component>& owner, ClickListener listener) {
        clickListeners_.push_back({owner, std::move(listener)});
    }
    // Called by the engine once a click has run a button's bindings; each listener runs
    // inside the callback boundary.
    void clicked(Button& button, Log& log);

    // Called by the engine at the start of a frame: the clicks of the frame. The back
    // key is offered to the handlers first (each inside the callback boundary).
    std::vector<Vec2> beginFrame(Log& log);

  private:
    struct Handler {
        std::weak_ptr<Component> owner;
        BackHandler handle;
    };
    struct Listener {
        std::weak_ptr<Component> owner;
        ClickListener tell;
    };
    std::vector<Handler> backHandlers_;
    std::vector<Listener> clickListeners_;
    std::vector<Vec2> clicks_;
    bool backQueued_ = false;
    bool backThisFrame_ = false;
};

}  // namespace platform
