// Delayed calls, repeating calls and routine resumptions, all on the game clock and all
// owned by a component: they are dropped, never run, once the component is gone. Due
// entries run in due-time order (ties in the order they were requested), each inside
// the callback boundary. One per engine, on its thread; it holds only weak references to
// the owners, so an entry never keeps its component alive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/routine.h"

namespace platform {

class Component;
class Log;
struct Clock;

class Scheduler {
  public:
    // How the scheduler reaches a component's operations by name, and names its type in
    // the log; the engine supplies both from the type registry.
    struct Dispatch {
        std::function<void(Component&, const std::string& op)> call;
        std::function<std::string(const Component&)> typeName;
    };
    // `clock` and `log` must outlive the scheduler (the engine's own do).
    Scheduler(Clock& clock, Log& log, Dispatch dispatch)
        : clock_(clock), log_(log), dispatch_(std::move(dispatch)) {}

    void invoke(const std::shared_ptr<Component>& owner, std::string op, double delay);
    void invokeRepeating(const std::shared_ptr<Component>& owner, std::string op, double first,
                         double period);
    void cancelInvokes(const Component& owner);
    // Runs the routine to its first wait now, then keeps it until it ends.
    void startRoutine(const std::shared_ptr<Component>& owner, Routine routine);

    // Runs everything due at or before `now` (the current frame's time), in due order.
    void runDue(double now, long long frame);
    // Drops the entries of components that are gone.
    void prune();
    size_t pending() const { return entries_.size(); }

  private:
    struct Entry {
        double due = 0;
        uint64_t seq = 0;
        std::weak_ptr<Component> owner;
        std::string op;                    // delayed or repeating call
        double period = -1;                // > 0: repeating
        std::shared_ptr<Routine> routine;  // routine resumption
        long long frame = -1;              // next-frame wait: runs in a later frame than this one
    };
    void push(Entry e);
    void resumeRoutine(Entry e, double now, long long frame);
    void scheduleNext(Entry e, double now, long long frame);

    Clock& clock_;
    Log& log_;
    Dispatch dispatch_;
    std::vector<Entry> entries_;
    uint64_t nextSeq_ = 0;
    std::string calling_;  // the name of the repeating call being made
};

}  // namespace platform
