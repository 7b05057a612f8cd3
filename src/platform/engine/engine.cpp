#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/core/callback_boundary.h"
#include "platform/core/component.h"
#include "platform/motion/trigger_area.h"
#include "platform/reflect/json.h"
#include "platform/reflect/static_fields.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace platform {

Engine::Engine(TypeRegistry& types, std::unique_ptr<PrefsStore> prefs, std::string contentRoot)
    : types_(types),
      scheduler_(clock_, log_,
                 {[](Component& c, const std::string& op) { callOperation(c, op, Arg{}); },
                  [](const Component& c) { return c.type().name(); }}),
      scenes_(*this),
      triggers_(log_),
      prefs_(prefs ? std::move(prefs) : std::make_unique<MemoryPrefsStore>()),
      app_(clock_),
      files_(std::move(contentRoot)),
      statics_(std::make_unique<StaticFields>(types.statics().makeTable())),
      services_{log_, clock_, scheduler_, graph_, scenes_, tweens_,     *prefs_,
                app_, input_, random_,    files_, types_,  facilities_, *statics_} {}

Engine::~Engine() {
    // Components see their onDestroy; routines and calls end with them.
    graph_.clearScene([this](Component& c) { destroyCallback(c); });
    auto survivors = graph_.survivingRoots();
    for (auto& r : survivors)
        graph_.destroyImmediately(*r, [this](Component& c) { destroyCallback(c); });
    scheduler_.prune();
}

void Engine::bind(Component& c, GameObject&) {
    c.services_ = &services_;
}

void Engine::adopt(GameObject& obj) {
    obj.walk([&](GameObject& o) {
        for (auto& c : o.components()) bind(*c, o);
    });
}

void Engine::destroyCallback(Component& c) {
    if (!c.woken_) return;  // never woken: it never ran, so it has nothing to end
    runGuarded(log_, c.type().name() + ".onDestroy", [&] { c.onDestroy(); });
}

void Engine::wakeShown() {
    graph_.walk([&](GameObject& o) {
        if (!o.shown()) return;
        auto comps = o.components();
        for (auto& c : comps) {
            if (c->woken_ || c->destroyed_) continue;
            if (!c->services_) bind(*c, o);
            c->woken_ = true;
            runGuarded(log_, c->type().name() + ".wake", [&] { c->wake(); });
        }
    });
}

void Engine::startPending() {
    // Nothing was added or shown since the last pass: nothing new can wake or start.
    if (graph_.changes() == startedAtChange_) return;
    startedAtChange_ = graph_.changes();
    wakeShown();
    graph_.walk([&](GameObject& o) {
        if (!o.shown()) return;
        auto comps = o.components();
        for (auto& c : comps) {
            if (c->started_ || c->destroyed_ || !c->woken_ || !c->enabled_) continue;
            c->started_ = true;
            runGuarded(log_, c->type().name() + ".start", [&] { c->start(); });
        }
    });
}

const std::vector<Component*>& Engine::shownComponents() {
    if (cachedAtChange_ != graph_.changes()) {
        cachedAtChange_ = graph_.changes();
        shown_.clear();
        updating_.clear();
        areas_.clear();
        graph_.walk([&](GameObject& o) {
            if (!o.shown()) return;
            for (auto& c : o.components()) {
                if (c->destroyed_) continue;
                shown_.push_back(c.get());
                if (c->type().updates()) updating_.push_back(c.get());
                if (&c->type() == &TriggerArea::typeInfo())
                    areas_.push_back(static_cast<TriggerArea*>(c.get()));
            }
        });
    }
    return shown_;
}

void Engine::updateAll() {
    // A copy: an update may add objects, which rebuilds the list (they start next frame).
    // Copied into a list kept from frame to frame, so a frame allocates nothing for it.
    shownComponents();
    updateCopy_.assign(updating_.begin(), updating_.end());
    {
        for (Component* c : updateCopy_) {
            if (!c->started_ || c->destroyed_ || !c->enabled_) continue;
            try {
                c->update();
            } catch (const std::exception& e) {
                log_.error(c->type().name() + ".update: " + e.what());
            } catch (...) {
                log_.error(c->type().name() + ".update: unknown failure");
            }
        }
    }
}

Rect rectOf(const GameObject& o) {
    const Vec3 p = o.position();
    const Vec2 s = o.size();
    return {p.x - s.x / 2, p.y - s.y / 2, s.x, s.y};
}

// The shown objects whose rectangle holds `at`, top-most (drawn last) first.
std::vector<GameObject*> Engine::objectsUnder(Vec2 at) const {
    std::vector<GameObject*> under;
    graph_.walk([&](GameObject& o) {
        if (o.shown() && rectOf(o).contains(at)) under.push_back(&o);
    });
    std::reverse(under.begin(), under.end());
    return under;
}

Button* Engine::hitTest(Vec2 at) const {
    for (GameObject* obj : objectsUnder(at)) {
        GameObject& o = *obj;
        if (auto* b = o.getComponent<Button>(); b && b->acceptsClicks()) return b;
        if (auto* img = o.getComponent<Image>(); img && img->blocksClicks && img->enabled())
            return nullptr;
    }
    // Nothing under the pointer took it: the nearest button that reaches this far.
    Button* nearest = nullptr;
    float best = 0;
    graph_.walk([&](GameObject& o) {
        auto* b = o.shown() ? o.getComponent<Button>() : nullptr;
        if (!b || !(b->reach > 0) || !b->acceptsClicks()) return;
        const Vec3 c = o.position();
        const float d = std::hypot(c.x - at.x, c.y - at.y);
        if (d <= b->reach && (!nearest || d < best)) {
            nearest = b;
            best = d;
        }
    });
    return nearest;
}

void Engine::dispatchClick(Vec2 at) {
    // A text input under the pointer takes the focus; anything else drops it.
    focusedInput.reset();
    for (GameObject* obj : objectsUnder(at)) {
        GameObject& o = *obj;
        if (o.getComponent<TextInput>()) {
            focusedInput = o.handle();
            return;
        }
        if (o.getComponent<Button>() || o.getComponent<Image>()) break;
    }
    if (Button* b = hitTest(at)) {
        auto held = b->shared_from_this();  // a binding may destroy the button
        runGuarded(log_, "Button \"" + b->object().name() + "\" click", [&] { b->click(); });
        if (!b->isDestroyed()) input_.clicked(*b, log_);
    }
}

void Engine::step(double dt) {
    if (!(dt >= 0)) dt = 0;
    clock_.time += dt;
    clock_.deltaTime = dt;
    ++clock_.frameCount;

    // Input.
    for (Vec2 at : input_.beginFrame(log_)) dispatchClick(at);
    if (auto* audio = facilities_.find<AudioDevice>()) audio->advance(dt);
    // Start of new components, then every frame.
    startPending();
    updateAll();
    // Delayed and repeating calls and routine resumptions, in due order.
    scheduler_.runDue(clock_.time, clock_.frameCount);
    // Motion, then the trigger contacts of all motion of this frame, then completions.
    tweens_.advance(
        dt, [&](GameObject& o, const std::vector<Vec3>& path) { triggers_.recordPath(o, path); });
    shownComponents();
    triggers_.process(areas_, cachedAtChange_);
    for (auto& c : tweens_.takeCompletions()) {
        GameObject* target = c.target.get();
        if (!target) {
            log_.error("A move finished but the object to tell (" + c.op + ") is gone");
            continue;
        }
        callOperation(*target, c.op, Arg{});
    }
    // Objects shown during this frame wake before it is drawn (they start next frame).
    if (graph_.changes() != startedAtChange_) wakeShown();
    // Deferred work.
    scenes_.performPending();
    graph_.flushDestroyed([this](Component& c) { destroyCallback(c); });
    scheduler_.prune();
    // Draw and capture.
    if (canvas_) draw(*canvas_);
    if (afterDraw_) runGuarded(log_, "after-draw", afterDraw_);
}

void Engine::draw(Canvas& canvas) {
    canvas.time = clock_.time;
    graph_.walk([&](GameObject& o) {
        if (!o.shown()) return;
        const Rect r = rectOf(o);
        for (auto& c : o.components()) {
            if (c->destroyed_ || !c->enabled_) continue;
            if (auto* img = dynamic_cast<Image*>(c.get()))
                canvas.drawImage(*img, r);
            else if (auto* lbl = dynamic_cast<Label*>(c.get()))
                canvas.drawLabel(*lbl, r);
            else if (auto* in = dynamic_cast<TextInput*>(c.get()))
                canvas.drawTextInput(*in, r, focusedInput.get() == &o);
        }
    });
    drawFocusRing(canvas);
}

}  // namespace platform

namespace platform {

nlohmann::json Engine::platformRecord() const {
    nlohmann::json j;
    j["time"] = clock_.time;
    j["frame"] = clock_.frameCount;
    j["targetFrameRate"] = clock_.targetFrameRate;
    j["vSyncCount"] = clock_.vSyncCount;
    j["urlsOpened"] = app_.openedUrls();
    j["quitRequested"] = app_.quitRequested();
    // Only once something was copied, so runs that copy nothing read as before.
    if (!app_.copiedTexts().empty()) j["copied"] = app_.copiedTexts();
    j["sceneLoads"] = scenes_.requested();
    // Only while a button has the keyboard focus, so runs without a keyboard read as before.
    if (GameObject* focus = focusedButton.get()) j["keyboardFocus"] = focus->name();
    for (auto& [key, record] : recorders_) {
        try {
            j[key] = record();
        } catch (const std::exception& e) {
            j[key] = std::string("unavailable: ") + e.what();
        }
    }
    return j;
}

}  // namespace platform
