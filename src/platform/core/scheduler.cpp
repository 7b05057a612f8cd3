#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/callback_boundary.h"
#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/log.h"

namespace platform {

void Scheduler::push(Entry e) {
    e.seq = nextSeq_++;
    entries_.push_back(std::move(e));
}

void Scheduler::invoke(const std::shared_ptr<Component>& owner, std::string op, double delay) {
    Entry e;
    e.due = clock_.time + std::max(0.0, delay);
    e.owner = owner;
    e.op = std::move(op);
    push(std::move(e));
}

void Scheduler::invokeRepeating(const std::shared_ptr<Component>& owner, std::string op,
                                double first, double period) {
    if (!(period > 0)) throw InvalidArgument("a repeating call needs a period above 0");
    Entry e;
    e.due = clock_.time + std::max(0.0, first);
    e.owner = owner;
    e.op = std::move(op);
    e.period = period;
    push(std::move(e));
}

void Scheduler::cancelInvokes(const Component& owner) {
    std::erase_if(entries_, [&](const Entry& e) {
        auto o = e.owner.lock();
        return !e.routine && (!o || o.get() == &owner);
    });
}

void Scheduler::startRoutine(const std::shared_ptr<Component>& owner, Routine routine) {
    if (!routine.valid()) return;
    Entry e;
    e.owner = owner;
    e.routine = std::make_shared<Routine>(std::move(routine));
    resumeRoutine(std::move(e), clock_.time, clock_.frameCount);
}

void Scheduler::resumeRoutine(Entry e, double now, long long frame) {
    auto owner = e.owner.lock();
    if (!owner || owner->isDestroyed()) return;
    const bool finished =
        !runGuarded(log_, dispatch_.typeName(*owner) + " routine", [&] { e.routine->resume(); });
    if (finished || e.routine->done()) return;
    scheduleNext(std::move(e), now, frame);
}

void Scheduler::scheduleNext(Entry e, double now, long long frame) {
    if (e.routine->waitsForFrame() || e.routine->waitSeconds() <= 0) {
        e.due = now;
        e.frame = frame;
    } else {
        e.due = now + std::max(0.0, e.routine->waitSeconds());
        e.frame = -1;
    }
    push(std::move(e));
}

void Scheduler::prune() {
    std::erase_if(entries_, [](const Entry& e) {
        auto o = e.owner.lock();
        return !o || o->isDestroyed();
    });
}

void Scheduler::runDue(double now, long long frame) {
    // An entry requested during this pass runs in it only when it fell due strictly
    // before now (a repeating call catching up in a long frame, a routine's later wait);
    // one requested for "now" waits for the next frame, so nothing loops within a frame.
    const uint64_t passStart = nextSeq_;
    for (;;) {
        prune();
        auto due = [&](const Entry& e) {
            if (e.frame >= 0) return e.frame < frame;
            if (e.seq < passStart) return e.due <= now + 1e-9;
            return e.due < now - 1e-9;
        };
        auto best = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!due(*it)) continue;
            if (best == entries_.end() || it->due < best->due ||
                (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == entries_.end()) return;
        Entry e = std::move(*best);
        entries_.erase(best);
        auto owner = e.owner.lock();
        if (!owner) continue;
        if (e.routine) {
            // Time spent waiting is measured from when the wait was due, so a routine's
            // waits do not drift with the frame length.
            resumeRoutine(std::move(e), e.frame >= 0 ? now : e.due, frame);
            continue;
        }
        if (e.period > 0) {
            // The name is copied into a buffer that keeps its room, not into a new string
            // each time: a repeating call allocates nothing once it has run.
            calling_.assign(e.op);
            e.due += e.period;
            push(std::move(e));
            dispatch_.call(*owner, calling_);
            continue;
        }
        dispatch_.call(*owner, e.op);
    }
}

}  // namespace platform
