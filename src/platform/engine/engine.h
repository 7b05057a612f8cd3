// The engine: owns every platform facility and runs the frame loop. One frame, always in
// this order: input (clicks, back key) -> start of new components -> update -> due
// delayed and repeating calls and routine resumptions, in due-time order -> tweens
// advance -> trigger contacts for all motion of this frame (swept) -> tween completions
// -> deferred work (scene load, destruction) -> draw -> screen capture. Components of
// objects first shown during a frame wake before it is drawn and start in the next.
//
// Threads: an engine, its services and everything they reach (objects, components,
// facilities) are used by one thread at a time, never two at once. It may be built on
// one thread and handed to another when the hand-over synchronises (the desktop start
// loads it on a thread of its own and hands it over through a future). Engines share
// nothing: any number may live in one process, each with its own state (services.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/app_services.h"
#include "platform/core/clock.h"
#include "platform/core/facilities.h"
#include "platform/core/files.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_graph.h"
#include "platform/core/scheduler.h"
#include "platform/core/services.h"
#include "platform/engine/scene_manager.h"
#include "platform/motion/trigger_system.h"
#include "platform/motion/tween.h"
#include "platform/prefs/prefs_store.h"
#include "platform/reflect/json_fwd.h"
#include "platform/reflect/type_registry.h"
#include "platform/ui/canvas.h"

namespace platform {

class Button;
class StaticFields;
class TriggerArea;

class Image;

// An object's rectangle in design units: its world position is the centre.
Rect rectOf(const GameObject& o);

class Engine {
  public:
    // `types` must outlive the engine (it keeps the reference; registries are made once
    // and shared). Owns `prefs` (null: a store in memory). Throws only what allocation does.
    Engine(TypeRegistry& types, std::unique_ptr<PrefsStore> prefs, std::string contentRoot);
    // Destroys every object (each woken component's onDestroy runs, inside the boundary),
    // then the facilities.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine's parts. Each lives as long as the engine; references to them stay valid
    // until it is destroyed.
    Services& services() { return services_; }
    Log& log() { return log_; }
    Clock& clock() { return clock_; }
    SceneGraph& graph() { return graph_; }
    SceneManager& scenes() { return scenes_; }
    Tweener& tweens() { return tweens_; }
    PrefsStore& prefs() { return *prefs_; }
    AppServices& app() { return app_; }
    Input& input() { return input_; }
    RandomSource& random() { return random_; }
    Files& files() { return files_; }
    TypeRegistry& types() { return types_; }
    Facilities& facilities() { return facilities_; }
    Scheduler& scheduler() { return scheduler_; }
    // The class-level fields of the registered types: this engine's own values.
    StaticFields& statics() { return *statics_; }

    // Runs one whole frame of `dt` seconds of game time. What a component's callback
    // throws is caught at the callback boundary and logged; step itself does not throw
    // for it.
    void step(double dt);
    // Draws the current frame onto `canvas`, used only during the call (the back end
    // calls it; headless does not).
    void draw(Canvas& canvas);
    // Called after drawing, at the end of the frame, inside the boundary (screen capture
    // hooks in here).
    void setAfterDraw(std::function<void()> fn) { afterDraw_ = std::move(fn); }
    // A canvas that each step draws on at its end; not owned: the caller keeps it alive
    // until it sets nullptr (none: the step draws nothing).
    void setCanvas(Canvas* canvas) { canvas_ = canvas; }

    // What the engine and its stand-ins recorded (URLs, quit, loads, ads, intents...),
    // for the runner's dump. Facilities add their own part under a key; `record` is
    // called by platformRecord, so what it reads must live as long as the engine.
    void addRecorder(const std::string& key, std::function<nlohmann::json()> record) {
        recorders_[key] = std::move(record);
    }
    nlohmann::json platformRecord() const;

    // Every live component of a shown object, in hierarchy order, as of now. Valid until
    // the end of the frame (destruction waits for it).
    const std::vector<Component*>& shownComponents();

    // Prepares the components of `obj` and its descendants, made outside a scene file
    // (tests, runtime creation), to reach this engine's services.
    void adopt(GameObject& obj);
    // Wakes the components of shown objects that are not yet woken (after a load).
    void wakeShown();

    // Runs a component's onDestroy inside the boundary (scene graph destruction).
    void destroyCallback(Component& c);

    // The button a click at `at` (design units) goes to, or nullptr: the top-most shown
    // button there that takes clicks, unless an image that blocks clicks lies above it;
    // when there is none (and nothing blocks), the nearest button whose reach holds `at`.
    Button* hitTest(Vec2 at) const;
    // The text input that has the keyboard focus, if any.
    Handle<GameObject> focusedInput;

    // Keyboard focus over the buttons (keyboard_focus.cpp): the desktop's Tab and
    // Shift+Tab walk the buttons and text inputs a click at their centre would reach now,
    // in reading order (top to bottom, then left to right); the arrows go to the nearest
    // such control that way; Enter clicks the focused one through the next frame's input,
    // so what covers it decides as for a pointer (a text input then takes the typing).
    // The focused control is drawn with a ring.
    Handle<GameObject> focusedButton;
    void focusNext(bool backwards);
    void focusToward(Vec2 direction);
    // False (and nothing queued) when no reachable button has the focus.
    bool clickFocused();

  private:
    void bind(Component& c, GameObject& obj);
    void startPending();
    // wakeShown, when something that came into view since the last start holds a
    // component to wake.
    void wakeNewlyShown();
    static bool wantsWake(const Component& c);
    static bool wantsStart(const Component& c);
    // Whether a shown one of `objects`, or a shown object below it, has a component
    // that is `wanted`.
    static bool anyInView(const std::vector<std::weak_ptr<GameObject>>& objects,
                          bool (*wanted)(const Component&));
    // The lists of shown components (shownComponents, updating_, areas_), emptied and
    // marked stale; one component added to those it belongs to.
    void clearShownLists();
    void listShown(Component& c);
    void updateAll();
    void dispatchClick(Vec2 at);
    std::vector<GameObject*> objectsUnder(Vec2 at) const;
    bool takesClickAtCentre(GameObject& o) const;
    std::vector<GameObject*> reachableButtons() const;
    GameObject* focusedReachable() const;
    void drawFocusRing(Canvas& canvas);

    TypeRegistry& types_;
    Log log_;
    Clock clock_;
    Scheduler scheduler_;
    SceneGraph graph_;
    SceneManager scenes_;
    Tweener tweens_;
    TriggerSystem triggers_;
    std::unique_ptr<PrefsStore> prefs_;
    AppServices app_;
    Input input_;
    RandomSource random_;
    Files files_;
    Facilities facilities_;
    std::unique_ptr<StaticFields> statics_;
    Services services_;
    Canvas* canvas_ = nullptr;
    uint64_t startedAtChange_ = ~uint64_t{0};
    uint64_t cachedAtChange_ = ~uint64_t{0};
    std::vector<Component*> shown_;
    std::vector<Component*> updating_;
    std::vector<Component*> updateCopy_;  // what updateAll walks
    std::vector<TriggerArea*> areas_;
    const TypeInfo* areaType_;                         // TriggerArea's, looked up once
    std::vector<std::weak_ptr<GameObject>> appeared_;  // taken from the graph, kept for its room
    bool wokeSinceStart_ = false;  // a component woke since the last walk that starts them
    std::function<void()> afterDraw_;
    std::map<std::string, std::function<nlohmann::json()>> recorders_;
    std::unique_ptr<Image> focusRing_;  // drawn around the focused button
};

}  // namespace platform
