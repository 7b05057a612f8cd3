/*
 * Owns the root objects in two lists, those of the current scene and those that survive its
 * clearing, and searches, walks and destroys the trees below them. destroy only queues a weak
 * reference; flushDestroyed later runs the callbacks and unlinks, and until then a queued object
 * is still found and walked. Objects that may have come into view are collected by noteAppeared
 * until takeAppeared fetches them.
 */
#include "platform/core/scene_graph.h"

#include <algorithm>

#include "platform/core/component.h"

namespace platform {

// Once kMostAppeared entries are held, the next one discards the whole list, and nothing more is
// recorded until takeAppeared resets the flag. An object can be listed more than once.
void SceneGraph::noteAppeared(GameObject& obj) {
    noteChange();
    if (appearedOverflowed_) return;
    if (appeared_.size() >= kMostAppeared) {
        appearedOverflowed_ = true;
        appeared_.clear();
        return;
    }
    appeared_.push_back(obj.weak_from_this());
}

// True means the list overflowed: out is then empty and does not say which objects appeared.
bool SceneGraph::takeAppeared(std::vector<std::weak_ptr<GameObject>>& out) {
    out.clear();
    std::swap(out, appeared_);
    return std::exchange(appearedOverflowed_, false);
}

GameObject& SceneGraph::createObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, name, nextId_++);
    noteAppeared(*obj);
    GameObject& ref = *obj;
    if (parent) {
        obj->parent_ = parent;
        parent->children_.push_back(obj);
    } else {
        scene_.push_back(std::move(obj));
    }
    return ref;
}

static GameObject& rootOf(GameObject& obj) {
    GameObject* o = &obj;
    while (o->parent()) o = o->parent();
    return *o;
}

// Survival belongs to whole trees: marking a child moves its root, with everything below it, to
// the surviving list.
void SceneGraph::markSurvive(GameObject& obj) {
    GameObject& root = rootOf(obj);
    auto it =
        std::find_if(scene_.begin(), scene_.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == scene_.end()) return;  // already surviving
    surviving_.push_back(*it);
    scene_.erase(it);
}

bool SceneGraph::survives(const GameObject& obj) const {
    const GameObject* o = &obj;
    while (o->parent()) o = o->parent();
    return std::any_of(surviving_.begin(), surviving_.end(),
                       [&](const auto& p) { return p.get() == o; });
}

void SceneGraph::destroy(GameObject& obj) {
    doomedObjects_.push_back(obj.weak_from_this());
}

void SceneGraph::destroy(Component& c) {
    doomedComponents_.push_back(c.weak_from_this());
}

void SceneGraph::destroyNow(GameObject& obj, const std::function<void(Component&)>& onDestroy) {
    if (obj.destroyed_) return;
    noteChange();
    // The callbacks run in a pass of their own before this call sets any flag, so a callback can
    // still reach the rest of the subtree through handles.
    obj.walk([&](GameObject& o) {
        for (auto& c : o.components_)
            if (!c->destroyed_) onDestroy(*c);
    });
    obj.walk([](GameObject& o) {
        o.destroyed_ = true;
        for (auto& c : o.components_) c->destroyed_ = true;
    });
    auto self = obj.shared_from_this();  // keep alive until unlinked
    if (obj.parent_) {
        std::erase(obj.parent_->children_, self);
    } else {
        std::erase(scene_, self);
        std::erase(surviving_, self);
    }
}

void SceneGraph::flushDestroyed(const std::function<void(Component&)>& onDestroy) {
    // A callback may queue further destructions, so rounds repeat until both queues are empty.
    // Each queue is taken out before its loop, so new requests go into a fresh vector and not the
    // one being iterated. Something queued twice gets its callback once, because the second entry
    // finds it expired or already flagged.
    while (!doomedComponents_.empty() || !doomedObjects_.empty()) {
        auto comps = std::exchange(doomedComponents_, {});
        for (auto& w : comps) {
            auto c = w.lock();
            if (!c || c->destroyed_) continue;
            onDestroy(*c);
            c->destroyed_ = true;
            noteChange();
            if (auto obj = c->objectHandle().get()) std::erase(obj->components_, c);
        }
        auto objs = std::exchange(doomedObjects_, {});
        for (auto& w : objs)
            if (auto o = w.lock()) destroyNow(*o, onDestroy);
    }
}

void SceneGraph::clearScene(const std::function<void(Component&)>& onDestroy) {
    // Loops over a copy because destroyNow erases each root from scene_. Surviving roots are left
    // alone.
    auto roots = scene_;
    for (auto& r : roots) destroyNow(*r, onDestroy);
    scene_.clear();
}

void SceneGraph::walkRoots(const std::function<void(GameObject&)>& visit, bool activeOnly) const {
    // By index: a visitor may create objects; removal waits for the end of the frame.
    for (const auto* roots : {&scene_, &surviving_})
        for (size_t i = 0; i < roots->size(); ++i) {
            GameObject* r = (*roots)[i].get();
            if (!r->destroyed_) r->walkFrom(visit, activeOnly);
        }
}

void SceneGraph::walk(const std::function<void(GameObject&)>& visit) const {
    walkRoots(visit, false);
}

void SceneGraph::walkActive(const std::function<void(GameObject&)>& visit) const {
    walkRoots(visit, true);
}

namespace {

// Depth-first search in hierarchy order that stops at the first match.
GameObject* search(const std::vector<std::shared_ptr<GameObject>>& roots, bool shownOnly,
                   const std::function<bool(const GameObject&)>& match) {
    std::function<GameObject*(GameObject&)> visit = [&](GameObject& o) -> GameObject* {
        // With shownOnly an inactive object ends the descent, so testing each object's own flag is
        // enough: whatever is reached has only active ancestors.
        if (o.isDestroyed() || (shownOnly && !o.activeSelf())) return nullptr;
        if (match(o)) return &o;
        for (auto& c : o.children())
            if (GameObject* f = visit(*c)) return f;
        return nullptr;
    };
    for (auto& r : roots)
        if (GameObject* f = visit(*r)) return f;
    return nullptr;
}

}  // namespace

// The scene is searched before the surviving objects, so a scene object wins when both lists hold
// the name.
Handle<GameObject> SceneGraph::find(const std::string& name) const {
    auto m = [&](const GameObject& o) { return o.name() == name; };
    if (GameObject* f = search(scene_, true, m)) return f->handle();
    if (GameObject* f = search(surviving_, true, m)) return f->handle();
    return {};
}

Handle<GameObject> SceneGraph::findAny(const std::string& name) const {
    auto m = [&](const GameObject& o) { return o.name() == name; };
    if (GameObject* f = search(scene_, false, m)) return f->handle();
    if (GameObject* f = search(surviving_, false, m)) return f->handle();
    return {};
}

Handle<GameObject> SceneGraph::findWithTag(const std::string& tag) const {
    auto m = [&](const GameObject& o) { return o.tag() == tag; };
    if (GameObject* f = search(scene_, true, m)) return f->handle();
    if (GameObject* f = search(surviving_, true, m)) return f->handle();
    return {};
}

std::vector<Handle<GameObject>> SceneGraph::findAllWithTag(const std::string& tag) const {
    std::vector<Handle<GameObject>> out;
    walkActive([&](GameObject& o) {
        // walkActive still visits the top object of a hidden subtree, so the object's own flag has
        // to be tested here.
        if (o.activeSelf() && o.tag() == tag) out.push_back(o.handle());
    });
    return out;
}

size_t SceneGraph::objectCount() const {
    size_t n = 0;
    walk([&](GameObject&) { ++n; });
    return n;
}

void SceneGraph::detachRoot(GameObject& obj) {
    auto self = obj.shared_from_this();
    std::erase(scene_, self);
    std::erase(surviving_, self);
}

// A new root joins the scene list even if it came from a surviving tree, so the next clearScene
// destroys it unless it is marked again.
void SceneGraph::attachRoot(GameObject& obj) {
    scene_.push_back(obj.shared_from_this());
}

}  // namespace platform
