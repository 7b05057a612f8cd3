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
                app_, input_, random_,    files_, types_,  facilities_, *statics_},
      areaType_(&TriggerArea::typeInfo()) {}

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

bool Engine::wantsWake(const Component& c) {
    return !c.woken_ && !c.destroyed_;
}

bool Engine::wantsStart(const Component& c) {
    return !c.started_ && !c.destroyed_ && c.woken_ && c.enabled_;
}

bool Engine::anyInView(const std::vector<std::weak_ptr<GameObject>>& objects,
                       bool (*wanted)(const Component&)) {
    for (const auto& w : objects) {
        const auto o = w.lock();
        if (!o || !o->shown()) continue;  // hidden: so is everything below it
        bool found = false;
        o->walkActive([&](GameObject& d) {
            if (found || !d.activeSelf()) return;
            found = std::any_of(d.components().begin(), d.components().end(),
                                [&](const auto& c) { return wanted(*c); });
        });
        if (found) return true;
    }
    return false;
}

void Engine::wakeShown() {
    // What lies below a hidden object is hidden: only the rest is walked. shown() is
    // still asked, as a wake may hide an ancestor of objects later in the walk.
    graph_.walkActive([&](GameObject& o) {
        // Most objects have nothing to wake: their components are not copied.
        if (std::none_of(o.components().begin(), o.components().end(),
                         [&](const auto& c) { return wantsWake(*c); }) ||
            !o.shown())
            return;
        auto comps = o.components();
        for (auto& c : comps) {
            if (!wantsWake(*c)) continue;
            if (!c->services_) bind(*c, o);
            c->woken_ = true;
            wokeSinceStart_ = true;
            runGuarded(log_, c->type().name() + ".wake", [&] { c->wake(); });
        }
    });
}

void Engine::wakeNewlyShown() {
    if (graph_.appearedOverflowed() || anyInView(graph_.appeared(), &wantsWake)) wakeShown();
}

void Engine::startPending() {
    // Nothing was added or shown since the last pass: nothing new can wake or start.
    if (graph_.changes() == startedAtChange_) return;
    startedAtChange_ = graph_.changes();
    // Only what came into view since can hold a component to wake, or to start besides
    // those woken since the last start: the whole scene is walked only when it does.
    const bool everywhere = graph_.takeAppeared(appeared_);
    if (everywhere || anyInView(appeared_, &wantsWake)) wakeShown();
    if (!everywhere && !wokeSinceStart_ && !anyInView(appeared_, &wantsStart)) return;
    wokeSinceStart_ = false;
    // The walk that starts components also lists the shown ones: when no start changed
    // anything, that list is the one shownComponents would make now.
    const uint64_t before = graph_.changes();
    clearShownLists();
    graph_.walkActive([&](GameObject& o) {
        if (!o.shown()) return;
        bool starts = false;
        for (const auto& c : o.components()) {
            if (!c->destroyed_) listShown(*c);
            starts = starts || wantsStart(*c);
        }
        if (!starts) return;  // most objects: their components are not copied
        auto comps = o.components();
        for (auto& c : comps) {
            if (!wantsStart(*c)) continue;
            c->started_ = true;
            runGuarded(log_, c->type().name() + ".start", [&] { c->start(); });
        }
    });
    if (graph_.changes() == before) cachedAtChange_ = before;
}

void Engine::clearShownLists() {
    cachedAtChange_ = ~uint64_t{0};
    shown_.clear();
    updating_.clear();
    areas_.clear();
}

void Engine::listShown(Component& c) {
    shown_.push_back(&c);
    const TypeInfo& type = c.type();
    if (type.updates()) updating_.push_back(&c);
    if (&type == areaType_) areas_.push_back(static_cast<TriggerArea*>(&c));
}

const std::vector<Component*>& Engine::shownComponents() {
    if (cachedAtChange_ != graph_.changes()) {
        clearShownLists();
        cachedAtChange_ = graph_.changes();
        // Nothing changes the graph meanwhile: an object visited below active ones is
        // shown when it is active itself.
        graph_.walkActive([&](GameObject& o) {
            if (!o.activeSelf()) return;
            for (auto& c : o.components())
                if (!c->destroyed_) listShown(*c);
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
    graph_.walkActive([&](GameObject& o) {
        if (o.activeSelf() && rectOf(o).contains(at)) under.push_back(&o);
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
    graph_.walkActive([&](GameObject& o) {
        auto* b = o.activeSelf() ? o.getComponent<Button>() : nullptr;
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
    if (graph_.changes() != startedAtChange_) wakeNewlyShown();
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
    graph_.walkActive([&](GameObject& o) {
        if (!o.activeSelf()) return;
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
