// Keyboard focus over the buttons and text inputs: which are reachable, the walk in reading order,
// the move toward an arrow's direction, the click and the ring drawn around the focus.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/engine.h"
#include "platform/ui/ui_widgets.h"

namespace platform {

namespace {

Vec2 centreOf(const GameObject& o) {
    const Vec3 p = o.position();
    return {p.x, p.y};
}

// Rows in reading order: centres closer than this in height count as one row.
constexpr float kRowTolerance = 12.f;
// How much the focus ring stands out around the button, design units.
constexpr float kRingMargin = 6.f;

}  // namespace

// Whether a click at the centre of `o` would reach it: a button that takes the click, or
// a text input that would take the focus (nothing covers either).
bool Engine::takesClickAtCentre(GameObject& o) const {
    if (o.size().x <= 0 || o.size().y <= 0) return false;
    if (auto* b = o.getComponent<Button>()) return b->acceptsClicks() && hitTest(centreOf(o)) == b;
    if (!o.getComponent<TextInput>() || !o.shown()) return false;
    for (GameObject* top : objectsUnder(centreOf(o))) {
        if (top == &o) return true;
        if (top->getComponent<Button>() || top->getComponent<Image>()) return false;
    }
    return false;
}

std::vector<GameObject*> Engine::reachableButtons() const {
    std::vector<GameObject*> found;
    graph_.walk([&](GameObject& o) {
        if (takesClickAtCentre(o)) found.push_back(&o);
    });
    std::stable_sort(found.begin(), found.end(), [](GameObject* a, GameObject* b) {
        const Vec2 p = centreOf(*a), q = centreOf(*b);
        if (std::fabs(p.y - q.y) > kRowTolerance) return p.y < q.y;
        return p.x < q.x;
    });
    return found;
}

GameObject* Engine::focusedReachable() const {
    GameObject* focus = focusedButton.get();
    if (!focus) return nullptr;
    const auto reachable = reachableButtons();
    return std::find(reachable.begin(), reachable.end(), focus) != reachable.end() ? focus
                                                                                   : nullptr;
}

void Engine::focusNext(bool backwards) {
    const auto reachable = reachableButtons();
    if (reachable.empty()) {
        focusedButton.reset();
        return;
    }
    auto at = std::find(reachable.begin(), reachable.end(), focusedButton.get());
    size_t next = 0;
    const size_t n = reachable.size();
    if (at == reachable.end())
        next = backwards ? n - 1 : 0;
    else
        next = (static_cast<size_t>(at - reachable.begin()) + (backwards ? n - 1 : 1)) % n;
    focusedButton = reachable[next]->handle();
}

void Engine::focusToward(Vec2 direction) {
    GameObject* from = focusedReachable();
    if (!from) {
        focusNext(false);
        return;
    }
    const Vec2 start = centreOf(*from);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* o : reachableButtons()) {
        if (o == from) continue;
        const Vec2 c = centreOf(*o);
        const float dx = c.x - start.x, dy = c.y - start.y;
        const float along = dx * direction.x + dy * direction.y;
        if (along <= 0) continue;  // not that way
        const float across = std::fabs(dx * direction.y - dy * direction.x);
        if (across > 2 * along) continue;  // more to the side than that way
        // Straight ahead is preferred over a little nearer but far to the side.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = o;
        }
    }
    if (best) focusedButton = best->handle();
}

bool Engine::clickFocused() {
    GameObject* focus = focusedReachable();
    if (!focus) return false;
    input_.queueClick(centreOf(*focus));
    return true;
}

void Engine::drawFocusRing(Canvas& canvas) {
    GameObject* focus = focusedButton.get();
    if (!focus || !focus->shown()) return;
    // Not over a screen that covers it: only where a click would reach it.
    if (!takesClickAtCentre(*focus)) return;
    if (!focusRing_) {
        focusRing_ = std::make_unique<Image>();
        focusRing_->shape = "roundrect";
        focusRing_->color = {0, 0, 0, 0};
        focusRing_->outline = {255, 214, 0, 255};
        focusRing_->outlineWidth = 5;
    }
    Rect r = rectOf(*focus);
    focusRing_->cornerRadius = std::min(r.w, r.h) / 2.6f + kRingMargin;
    r = {r.x - kRingMargin, r.y - kRingMargin, r.w + 2 * kRingMargin, r.h + 2 * kRingMargin};
    canvas.drawImage(*focusRing_, r);
}

}  // namespace platform
