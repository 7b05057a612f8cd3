// A scene object: name, tag, own active flag, parent and ordered children, a local
// position (the world position adds the parents'), a size for UI hit areas and drawing,
// and the components it owns. Objects are owned by the scene graph (roots) or their
// parent; everyone else holds Handle<GameObject>. Used on the engine's thread. A raw
// pointer or reference to an object, its parent, child or component is valid until the
// end of the frame at most.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/vec.h"

namespace platform {

class Component;
class SceneGraph;

class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(SceneGraph& graph, std::string name, int id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    // Own flag, and shown: this object and every ancestor active.
    bool activeSelf() const { return active_; }
    void setActive(bool on);
    bool shown() const;

    Vec3 localPosition() const { return local_; }
    void setLocalPosition(Vec3 p) { local_ = p; }
    Vec3 position() const;  // world position
    void setPosition(Vec3 world);
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    // Moves this object under a new parent (nullptr: a root of its graph), keeping its
    // world position.
    void setParent(GameObject* newParent);

    // Adds a component of type T, owned by this object; it is woken by the engine when the
    // object is shown. The reference is valid until the end of the frame.
    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(c);
        return ref;
    }
    void attach(std::shared_ptr<Component> c);
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // First live component of type T on this object, or nullptr.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) return t;
        return nullptr;
    }
    template <class T>
    Handle<T> componentHandle() const {
        for (auto& c : components_)
            if (auto t = std::dynamic_pointer_cast<T>(c); t && !isGone(*c)) return Handle<T>(t);
        return {};
    }
    // Components of type T on this object and its descendants, in hierarchy order.
    template <class T>
    std::vector<T*> componentsInChildren(bool includeHidden = false) {
        std::vector<T*> out;
        walk([&](GameObject& o) {
            if (!includeHidden && !o.shown()) return;
            for (auto& c : o.components_)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) out.push_back(t);
        });
        return out;
    }

    // Visits this object, then its children depth-first, each in child order.
    void walk(const std::function<void(GameObject&)>& visit);
    // The same, but below an object that is inactive (or destroyed) once visited,
    // nothing: what walk visits there is hidden. A visitor still sees inactive objects
    // (the first of each hidden subtree) and must check shown() where visitors before
    // it may have hidden an ancestor.
    void walkActive(const std::function<void(GameObject&)>& visit);

    Handle<GameObject> handle() { return Handle<GameObject>(shared_from_this()); }
    bool isDestroyed() const { return destroyed_; }
    SceneGraph& graph() const { return graph_; }

  private:
    friend class SceneGraph;
    static bool isGone(const Component& c);
    void walkFrom(const std::function<void(GameObject&)>& visit, bool activeOnly);
    SceneGraph& graph_;
    std::string name_;
    std::string tag_ = "Untagged";
    int id_;
    bool active_ = true;
    bool destroyed_ = false;
    Vec3 local_;
    Vec2 size_{0, 0};
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace platform
