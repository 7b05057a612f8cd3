/*
 * Keeps an object's place in the hierarchy: its offset from its parent, its active flag, and its
 * links to children and components. World positions are summed up the parent chain on demand, so
 * moving a parent carries its descendants along. Changes that may bring an object or component
 * into view go to the graph through noteAppeared; hiding an object only records a change.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/scene_graph.h"

namespace platform {

GameObject::GameObject(SceneGraph& graph, std::string name, int id)
    : graph_(graph), name_(std::move(name)), id_(id) {}

GameObject::~GameObject() = default;

bool GameObject::shown() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyed_) return false;
    return true;
}

Vec3 GameObject::position() const {
    Vec3 p = local_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = p + o->local_;
    return p;
}

void GameObject::setPosition(Vec3 world) {
    local_ = parent_ ? world - parent_->position() : world;
}

// The ancestor check runs before anything changes, so a refused move leaves the tree intact. self
// keeps the object alive while no list owns it, and the world position is read before the links
// change: an object at x 5 moved under a parent at x 3 ends with local x 2.
void GameObject::setParent(GameObject* newParent) {
    if (newParent == parent_) return;
    for (GameObject* o = newParent; o; o = o->parent_)
        if (o == this) throw InvalidArgument("an object cannot be its own ancestor");
    const Vec3 world = position();
    std::shared_ptr<GameObject> self = shared_from_this();
    if (parent_) {
        std::erase(parent_->children_, self);
    } else {
        graph_.detachRoot(*this);
    }
    parent_ = newParent;
    graph_.noteAppeared(*this);
    if (parent_) {
        parent_->children_.push_back(self);
    } else {
        graph_.attachRoot(*this);
    }
    setPosition(world);
}

void GameObject::attach(std::shared_ptr<Component> c) {
    c->object_ = handle();
    components_.push_back(std::move(c));
    graph_.noteAppeared(*this);
}

void GameObject::setActive(bool on) {
    if (on && !active_) {
        active_ = on;
        graph_.noteAppeared(*this);
        return;
    }
    if (on != active_) graph_.noteChange();
    active_ = on;
}

void GameObject::walk(const std::function<void(GameObject&)>& visit) {
    walkFrom(visit, false);
}

void GameObject::walkActive(const std::function<void(GameObject&)>& visit) {
    walkFrom(visit, true);
}

// visit runs before the active check, so with activeOnly a visitor that deactivates the object
// also keeps the walk out of its children.
void GameObject::walkFrom(const std::function<void(GameObject&)>& visit, bool activeOnly) {
    visit(*this);
    if (activeOnly && (!active_ || destroyed_)) return;
    // By index: a visitor may add children (they are visited too). Objects are only
    // unlinked at the end of the frame, so nothing is removed under the loop.
    for (size_t i = 0; i < children_.size(); ++i) {
        GameObject* child = children_[i].get();
        if (!child->destroyed_) child->walkFrom(visit, activeOnly);
    }
}

bool GameObject::isGone(const Component& c) {
    return c.isDestroyed();
}

}  // namespace platform
