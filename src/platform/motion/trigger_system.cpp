#include "platform/motion/trigger_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/callback_boundary.h"
#include "platform/core/component.h"
#include "platform/motion/trigger_area.h"
#include "platform/reflect/type_info.h"

namespace platform {

namespace {

uint64_t pairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

int otherOf(uint64_t key, int id) {
    const int lo = static_cast<int>(key & 0xffffffffu), hi = static_cast<int>(key >> 32);
    return lo == id ? hi : hi == id ? lo : -1;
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

bool TriggerSystem::overlaps(const Area& a, Vec3 at, const Area& b) {
    auto circleBox = [](Vec3 c, float r, Vec3 boxAt, Vec2 half) {
        const float dx = std::max(std::abs(c.x - boxAt.x) - half.x, 0.f);
        const float dy = std::max(std::abs(c.y - boxAt.y) - half.y, 0.f);
        return dx * dx + dy * dy < r * r;
    };
    if (!a.box && !b.box) {
        const float dx = at.x - b.pos.x, dy = at.y - b.pos.y, r = a.half.x + b.half.x;
        return dx * dx + dy * dy < r * r;
    }
    if (a.box && b.box)
        return std::abs(at.x - b.pos.x) < a.half.x + b.half.x &&
               std::abs(at.y - b.pos.y) < a.half.y + b.half.y;
    if (a.box) return circleBox(b.pos, b.half.x, at, a.half);
    return circleBox(at, a.half.x, b.pos, b.half);
}

void TriggerSystem::recordPath(GameObject& obj, const std::vector<Vec3>& path) {
    auto& p = paths_[obj.id()];
    if (p.empty()) {
        p = path;
    } else {
        p.insert(p.end(), path.begin() + 1, path.end());
    }
}

void TriggerSystem::clear() {
    paths_.clear();
    overlapping_.clear();
}

void TriggerSystem::process(const std::vector<TriggerArea*>& shownAreas, uint64_t generation) {
    ++pass_;
    const bool changed = generation != generation_;
    if (changed) {
        // The shown set changed: take the areas and their shapes afresh.
        generation_ = generation;
        areas_.clear();
        for (TriggerArea* t : shownAreas) {
            if (t->isDestroyed() || !t->enabled()) continue;
            GameObject* o = t->objectHandle().get();
            if (!o) continue;
            // An area missing from the last pass (hidden, or new) starts afresh.
            if (t->seenInPass_ != pass_ - 1) t->tracked_ = false;
            areas_.push_back({t, o, o->position(), t->halfExtents(), t->shape == "box"});
        }
    }
    for (auto& a : areas_) {
        a.area->seenInPass_ = pass_;
        if (!changed) a.pos = a.obj->position();
    }

    struct Event {
        Handle<GameObject> a, b;
    };
    std::vector<Event> events;
    std::vector<Area*> candidates;
    for (auto& mover : areas_) {
        const int id = mover.obj->id();
        TriggerArea& area = *mover.area;
        std::vector<Vec3> path;
        auto pathIt = paths_.find(id);
        if (pathIt != paths_.end()) {
            path = std::move(pathIt->second);  // moved by a tween: sweep what it covered
        } else if (!area.tracked_ || !(area.lastPos_ == mover.pos)) {
            path = {mover.pos};  // newly shown, or put there by code: where it stands now
        } else {
            continue;  // at rest: its contacts cannot change
        }
        area.tracked_ = true;
        area.lastPos_ = mover.pos;

        const Vec2 half = mover.half;
        const float step = std::max(0.5f, std::min(half.x, half.y) / 2);
        const size_t segments = path.size() > 1 ? path.size() - 1 : 1;
        for (size_t seg = 0; seg < segments; ++seg) {
            const Vec3 from = path[seg];
            const Vec3 to = path.size() > 1 ? path[seg + 1] : path[seg];
            const Box sweep = boxAround(from, to, half);
            candidates.clear();
            for (auto& other : areas_) {
                if (other.obj == mover.obj) continue;
                if (sweep.intersects(boxAround(other.pos, other.pos, other.half)))
                    candidates.push_back(&other);
            }
            const int samples = std::max(1, static_cast<int>(std::ceil(distance(from, to) / step)));
            for (int i = (seg == 0 ? 0 : 1); i <= samples; ++i) {
                const Vec3 at = lerp(from, to, static_cast<float>(i) / samples);
                for (Area* other : candidates) {
                    const uint64_t key = pairKey(id, other->obj->id());
                    const bool now = overlaps(mover, at, *other);
                    if (now && overlapping_.insert(key).second) {
                        events.push_back({mover.obj->handle(), other->obj->handle()});
                    } else if (!now) {
                        overlapping_.erase(key);
                    }
                }
            }
        }
        // Contacts left behind outside the swept boxes (a jump) end here.
        for (auto it = overlapping_.begin(); it != overlapping_.end();) {
            const int otherId = otherOf(*it, id);
            bool keep = true;
            if (otherId >= 0) {
                auto other = std::find_if(areas_.begin(), areas_.end(),
                                          [&](const Area& a) { return a.obj->id() == otherId; });
                keep = other != areas_.end() && overlaps(mover, mover.pos, *other);
            }
            it = keep ? std::next(it) : overlapping_.erase(it);
        }
    }
    // Forget pairs whose areas are gone or hidden.
    if (!overlapping_.empty() && changed) {
        ids_.clear();
        for (auto& a : areas_) ids_.push_back(a.obj->id());
        std::sort(ids_.begin(), ids_.end());
        auto known = [&](int id) { return std::binary_search(ids_.begin(), ids_.end(), id); };
        std::erase_if(overlapping_, [&](uint64_t k) {
            return !known(static_cast<int>(k >> 32)) || !known(static_cast<int>(k & 0xffffffffu));
        });
    }
    paths_.clear();

    auto tell = [&](GameObject& self, GameObject& other) {
        for (size_t i = 0; i < self.components().size(); ++i) {
            Component* c = self.components()[i].get();
            if (c->isDestroyed() || !c->enabled()) continue;
            runGuarded(log_, c->type().name() + ".onTriggerEnter",
                       [&] { c->onTriggerEnter(other); });
        }
    };
    for (auto& e : events) {
        GameObject* a = e.a.get();
        GameObject* b = e.b.get();
        if (!a || !b) continue;
        tell(*a, *b);
        tell(*b, *a);
    }
}

}  // namespace platform
