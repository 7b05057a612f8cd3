// The objects of a run: the roots of the current scene and the roots marked to survive
// scene loads. Owns them, answers look-ups, and defers destruction to the end of the
// frame. One per engine, on its thread. References and pointers to objects it hands out
// are valid until the end of the frame (their destruction waits for it); keep a Handle
// beyond that.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace platform {

class Component;

class SceneGraph {
  public:
    // A new root object of the current scene (or a child of `parent`).
    GameObject& createObject(const std::string& name, GameObject* parent = nullptr);

    // Marks a root object (or the root above it) to survive scene loads.
    void markSurvive(GameObject& obj);
    bool survives(const GameObject& obj) const;

    // Destruction at the end of the frame; the handles empty then.
    void destroy(GameObject& obj);
    void destroy(Component& c);
    // Performs the deferred destructions (onDestroy runs first). Called by the engine.
    void flushDestroyed(const std::function<void(Component&)>& onDestroy);
    // Destroys every object of the current scene (not the survivors) at once.
    void clearScene(const std::function<void(Component&)>& onDestroy);

    // First shown object with that exact name / tag, in hierarchy order (scene, then
    // survivors). Empty handle when none.
    Handle<GameObject> find(const std::string& name) const;
    Handle<GameObject> findWithTag(const std::string& tag) const;
    std::vector<Handle<GameObject>> findAllWithTag(const std::string& tag) const;
    // First object with that name, shown or not (the runner's OBJECT names).
    Handle<GameObject> findAny(const std::string& name) const;

    // Every live object in hierarchy order: scene roots, then surviving roots.
    void walk(const std::function<void(GameObject&)>& visit) const;
    // The same without what lies below inactive objects (GameObject::walkActive): every
    // shown object is visited, and few hidden ones.
    void walkActive(const std::function<void(GameObject&)>& visit) const;
    const std::vector<std::shared_ptr<GameObject>>& sceneRoots() const { return scene_; }
    const std::vector<std::shared_ptr<GameObject>>& survivingRoots() const { return surviving_; }
    size_t objectCount() const;

    // Counts changes of what is shown (objects or components added or destroyed, active
    // flags, components switched on); the engine rebuilds its per-frame lists only when
    // it moved.
    void noteChange() { ++changes_; }
    uint64_t changes() const { return changes_; }

    // Notes a change by which `obj` and what lies below it may have come into view (it
    // was made, made active, given a component or a parent, or one of its components
    // was switched on): the engine looks there for components to wake and start instead
    // of in the whole scene. Past kMostAppeared such objects none are kept, and the
    // list says it overflowed (then everything counts).
    void noteAppeared(GameObject& obj);
    static constexpr size_t kMostAppeared = 1024;
    const std::vector<std::weak_ptr<GameObject>>& appeared() const { return appeared_; }
    bool appearedOverflowed() const { return appearedOverflowed_; }
    // Hands the list over: swapped into `out` (whose room comes back for the next
    // ones), emptied here; returns whether it had overflowed.
    bool takeAppeared(std::vector<std::weak_ptr<GameObject>>& out);

    // Destroys at once (scene loading, failed loads); onDestroy runs first.
    void destroyImmediately(GameObject& obj, const std::function<void(Component&)>& onDestroy) {
        destroyNow(obj, onDestroy);
    }

    // Internal: a root moving to or from a parent.
    void detachRoot(GameObject& obj);
    void attachRoot(GameObject& obj);

  private:
    void walkRoots(const std::function<void(GameObject&)>& visit, bool activeOnly) const;
    void destroyNow(GameObject& obj, const std::function<void(Component&)>& onDestroy);
    std::vector<std::shared_ptr<GameObject>> scene_;
    std::vector<std::shared_ptr<GameObject>> surviving_;
    std::vector<std::weak_ptr<GameObject>> doomedObjects_;
    std::vector<std::weak_ptr<Component>> doomedComponents_;
    int nextId_ = 1;
    uint64_t changes_ = 0;
    std::vector<std::weak_ptr<GameObject>> appeared_;
    bool appearedOverflowed_ = false;
};

}  // namespace platform
