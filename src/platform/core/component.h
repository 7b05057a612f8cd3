// The base of every behaviour attached to a scene object. The engine calls wake (when
// the object is first shown), start (before the first frame the component takes part
// in), update (every frame while shown and enabled), onTriggerEnter and onDestroy.
// A component reaches the engine only through its object and services(). It is owned
// by its object (destroyed with it, at the end of a frame); everyone else holds a
// Handle. Its callbacks run on the engine's thread (engine.h), inside the callback
// boundary: what they throw is caught and logged there.
#pragma once

#include <memory>
#include <string>

#include "platform/core/arg.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace platform {

class GameObject;
class TypeInfo;
struct Services;

class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;

    // The registered description of the concrete type (operations and fields by name).
    virtual const TypeInfo& type() const = 0;

    virtual void wake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onDestroy() {}

    // The owning object; throws MissingReference once it is gone.
    GameObject& object() const;
    Handle<GameObject> objectHandle() const { return object_; }
    // The platform services of the engine that runs this component, valid while that
    // engine lives. Throws MissingReference when the component is not part of a running
    // engine (made, but not yet loaded from a scene nor adopted: Engine::adopt).
    Services& services() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isDestroyed() const { return destroyed_; }
    bool woken() const { return woken_; }
    bool started() const { return started_; }

    // Calls the operation `op` of this component after `delay` seconds of game time.
    void invoke(const std::string& op, double delay);
    // Calls `op` after `first` seconds, then every `period` seconds.
    void invokeRepeating(const std::string& op, double first, double period);
    void cancelInvoke();
    // Runs the routine now up to its first wait; it resumes on the game clock and ends
    // with this component. These four throw MissingReference as services() does.
    void startRoutine(Routine routine);

    template <class T>
    Handle<T> handleAs() {
        return Handle<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }

  private:
    friend class GameObject;
    friend class SceneGraph;
    friend class Engine;
    Handle<GameObject> object_;
    Services* services_ = nullptr;
    bool enabled_ = true;
    bool destroyed_ = false;
    bool woken_ = false;
    bool started_ = false;
};

}  // namespace platform
