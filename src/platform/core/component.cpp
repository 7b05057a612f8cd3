/*
 * Passes a component's requests to the engine that runs it: timed calls and routines go to the
 * scheduler, changes of the enabled flag to the scene graph.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/scene_graph.h"
#include "platform/core/scheduler.h"
#include "platform/core/services.h"

namespace platform {

GameObject& Component::object() const {
    return *object_;
}

Services& Component::services() const {
    if (!services_) throw MissingReference("component is not part of a running engine");
    return *services_;
}

void Component::setEnabled(bool on) {
    // What takes part in a frame changed: tell the graph.
    const bool changed = on != enabled_;
    // Stored before the graph is told, so whatever the graph does in response sees the new value.
    enabled_ = on;
    // Setting the same value again, or having lost the object, leaves the graph untold.
    if (GameObject* o = changed ? object_.get() : nullptr) {
        if (on)
            o->graph().noteAppeared(*o);  // it may start now
        else
            o->graph().noteChange();
    }
}

// shared_from_this needs the component to be owned by a shared_ptr already.
void Component::invoke(const std::string& op, double delay) {
    services().scheduler.invoke(shared_from_this(), op, delay);
}

void Component::invokeRepeating(const std::string& op, double first, double period) {
    services().scheduler.invokeRepeating(shared_from_this(), op, first, period);
}

void Component::cancelInvoke() {
    services().scheduler.cancelInvokes(*this);
}

void Component::startRoutine(Routine routine) {
    services().scheduler.startRoutine(shared_from_this(), std::move(routine));
}

}  // namespace platform
