/*
 * Detects when moving trigger areas begin to overlap others, and tells both objects. Callers
 * report routes with recordPath; process then samples each route, or else the straight line from
 * the last position, against the other areas where they now stand. The set of overlapping pairs
 * carries over between passes, so a lasting contact is not reported again. Events are delivered
 * only after the pairs, positions and paths have been brought up to date.
 */
#include "platform/trigger_system.h"

#include <algorithm>
#include <cmath>

#include "platform/callback_boundary.h"
#include "platform/component.h"
#include "platform/scene_graph.h"
#include "platform/trigger_area.h"
#include "platform/type_info.h"

namespace platform {

namespace {

uint64_t pairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    // (7, 3) and (3, 7) both give 3 in the high half and 7 in the low. Going through uint32_t
    // stops a negative id from spilling sign bits into the high half.
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

struct Box {
    float minX, minY, maxX, maxY;
    bool intersects(const Box& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

Box boxAround(Vec3 a, Vec3 b, Vec2 half) {
    return {std::min(a.x, b.x) - half.x, std::min(a.y, b.y) - half.y, std::max(a.x, b.x) + half.x,
            std::max(a.y, b.y) + half.y};
}

}  // namespace

void TriggerSystem::recordPath(GameObject& obj, const std::vector<Vec3>& path) {
    auto& p = paths_[obj.id()];
    if (p.empty()) {
        p = path;
    } else {
        // The first point is skipped as the end of the path already stored, so `path` must not be
        // empty here.
        p.insert(p.end(), path.begin() + 1, path.end());
    }
}

void TriggerSystem::clear() {
    paths_.clear();
    lastPos_.clear();
    overlapping_.clear();
}

void TriggerSystem::process(SceneGraph& graph) {
    areas_.clear();
    graph.walk([&](GameObject& o) {
        if (!o.shown()) return;
        for (auto& c : o.components())
            if (auto* t = dynamic_cast<TriggerArea*>(c.get());
                t && !t->isDestroyed() && t->enabled())
                areas_.push_back({t, &o, o.position()});
    });

    struct Event {
        Handle<GameObject> a, b;
    };
    std::vector<Event> events;
    std::unordered_set<uint64_t> present;
    std::unordered_map<int, Vec3> nextLast;

    for (auto& mover : areas_) {
        const int id = mover.obj->id();
        // Stored before the at-rest skip, or a resting object would look newly shown on the next
        // pass.
        nextLast[id] = mover.pos;
        auto pathIt = paths_.find(id);
        auto lastIt = lastPos_.find(id);
        std::vector<Vec3> path;
        if (pathIt != paths_.end()) {
            path = pathIt->second;
        } else if (lastIt == lastPos_.end()) {
            path = {mover.pos};  // newly shown: test where it stands
        } else if (!(lastIt->second == mover.pos)) {
            path = {lastIt->second, mover.pos};
        } else {
            continue;  // at rest: its contacts cannot change
        }
        const Vec2 half = mover.area->halfExtents();
        // Half extents of 20 by 10 give a step of 5, so a segment of length 12 takes ceil(12 / 5)
        // = 3 samples. The 0.5 floor keeps the later division defined for an area without size.
        const float step = std::max(0.5f, std::min(half.x, half.y) / 2);
        for (size_t seg = 0; seg < path.size(); ++seg) {
            const Vec3 from = path[seg];
            const Vec3 to = seg + 1 < path.size() ? path[seg + 1] : path[seg];
            if (seg + 1 == path.size() && path.size() > 1) break;
            const Box sweep = boxAround(from, to, half);
            std::vector<Area*> candidates;
            for (auto& other : areas_) {
                if (other.obj == mover.obj) continue;
                const Vec2 oh = other.area->halfExtents();
                if (sweep.intersects(boxAround(other.pos, other.pos, oh)))
                    candidates.push_back(&other);
            }
            const float len = distance(from, to);
            const int samples = std::max(1, static_cast<int>(std::ceil(len / step)));
            // Later segments start at 1, since their start point was the previous segment's last
            // sample.
            for (int i = (seg == 0 ? 0 : 1); i <= samples; ++i) {
                const Vec3 at = lerp(from, to, static_cast<float>(i) / samples);
                for (Area* other : candidates) {
                    const uint64_t key = pairKey(id, other->obj->id());
                    const bool now = mover.area->overlaps(at, *other->area, other->pos);
                    if (now && !overlapping_.count(key)) {
                        overlapping_.insert(key);
                        events.push_back({mover.obj->handle(), other->obj->handle()});
                    } else if (!now && overlapping_.count(key)) {
                        // Leaving raises no event, but lets a path that comes back enter again.
                        overlapping_.erase(key);
                    }
                }
            }
        }
    }
    // Forget pairs whose areas are gone or hidden.
    std::unordered_set<int> ids;
    for (auto& a : areas_) ids.insert(a.obj->id());
    // Pairs go silently, so an area shown again while overlapping counts as a new entry.
    std::erase_if(overlapping_, [&](uint64_t k) {
        return !ids.count(static_cast<int>(k >> 32)) ||
               !ids.count(static_cast<int>(k & 0xffffffffu));
    });
    lastPos_ = std::move(nextLast);
    paths_.clear();

    auto tell = [&](GameObject& self, GameObject& other) {
        auto comps = self.components();
        for (auto& c : comps) {
            // Tested for each component in turn, as an earlier callback may have destroyed or
            // disabled it.
            if (c->isDestroyed() || !c->enabled()) continue;
            runGuarded(log_, c->type().name() + ".onTriggerEnter",
                       [&] { c->onTriggerEnter(other); });
        }
    };
    // Handles are resolved only now, because an earlier event's callback may have removed an
    // object.
    for (auto& e : events) {
        GameObject* a = e.a.get();
        GameObject* b = e.b.get();
        if (!a || !b) continue;
        tell(*a, *b);
        tell(*b, *a);
    }
}

}  // namespace platform
