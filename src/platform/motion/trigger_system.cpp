#include "platform/motion/trigger_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/callback_boundary.h"
#include "platform/core/component.h"
#include "platform/motion/trigger_area.h"
#include "platform/reflect/type_info.h"

namespace platform {

namespace {

// From this many shown areas on, the areas near a path are found through a grid.
constexpr size_t kGridFrom = 256;

uint64_t pairKey(int a, int b) {
    // The smaller id goes in the upper half, so (7, 3) and (3, 7) give the same key. The casts to
    // 32 bits keep a negative id from spilling its sign into the other half.
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

AreaBox boxAround(Vec3 a, Vec3 b, Vec2 half) {
    return {std::min(a.x, b.x) - half.x, std::min(a.y, b.y) - half.y, std::max(a.x, b.x) + half.x,
            std::max(a.y, b.y) + half.y};
}

}  // namespace

// The same strict tests as TriggerArea::overlaps, but on the cached extents, which avoids
// comparing shape strings at each sample. Only a is placed at `at`; b is taken at its stored
// position.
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
        // A later path is taken to start where the earlier one ended, so its first point is
        // dropped: A, B followed by B, C becomes A, B, C. The path must hold at least one point.
        p.insert(p.end(), path.begin() + 1, path.end());
    }
}

void TriggerSystem::clear() {
    paths_.clear();
    overlapping_.clear();
    partners_.clear();
}

void TriggerSystem::beginContact(uint64_t key, int a, int b) {
    overlapping_.insert(key);
    partners_[a].push_back(b);
    partners_[b].push_back(a);
}

void TriggerSystem::endContact(uint64_t key) {
    // The sweep calls this for pairs that may not be touching at all; only a pair that was really
    // recorded has partner entries to remove.
    if (overlapping_.erase(key) == 0) return;
    const int a = static_cast<int>(key >> 32), b = static_cast<int>(key & 0xffffffffu);
    auto drop = [&](int from, int other) {
        auto it = partners_.find(from);
        if (it == partners_.end()) return;
        std::erase(it->second, other);
        if (it->second.empty()) partners_.erase(it);
    };
    drop(a, b);
    drop(b, a);
}

const TriggerSystem::Area* TriggerSystem::areaOf(int id) {
    if (byId_.empty() && !areas_.empty()) {
        for (size_t i = 0; i < areas_.size(); ++i) byId_.emplace_back(areas_[i].obj->id(), i);
        std::sort(byId_.begin(), byId_.end());
    }
    // Index 0 is the smallest possible second member, so the search lands on the first entry with
    // this id if there is one.
    auto it = std::lower_bound(byId_.begin(), byId_.end(), std::make_pair(id, size_t{0}));
    return it != byId_.end() && it->first == id ? &areas_[it->second] : nullptr;
}

void TriggerSystem::process(const std::vector<TriggerArea*>& shownAreas, uint64_t generation) {
    ++pass_;
    const bool changed = collect(shownAreas, generation);
    sweep();
    if (changed) endContactsOfGoneAreas();
    paths_.clear();
    dispatch();
}

bool TriggerSystem::collect(const std::vector<TriggerArea*>& shownAreas, uint64_t generation) {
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
        byId_.clear();  // made again when first asked for (areaOf)
    }
    for (auto& a : areas_) {
        a.area->seenInPass_ = pass_;
        if (!changed) a.pos = a.obj->position();
    }
    return changed;
}

void TriggerSystem::sweep() {
    // Where the areas stand, and with many of them the grid of it, made when the first
    // area that moved needs them: a frame where nothing moves costs no more than the look
    // at each area. With few areas, testing each is cheaper than making the grid.
    useGrid_ = areas_.size() >= kGridFrom;
    indexMade_ = false;
    events_.clear();
    for (auto& mover : areas_) {
        TriggerArea& area = *mover.area;
        auto pathIt = paths_.find(mover.obj->id());
        if (pathIt != paths_.end()) {
            path_.swap(pathIt->second);  // moved by a tween: sweep what it covered
        } else if (!area.tracked_ || !(area.lastPos_ == mover.pos)) {
            path_.assign(1, mover.pos);  // newly shown, or put there by code: where it stands now
        } else {
            continue;  // at rest: its contacts cannot change
        }
        area.tracked_ = true;
        area.lastPos_ = mover.pos;
        makeIndex();
        sweepPath(mover);
        endContactsLeftBehind(mover);
    }
}

void TriggerSystem::makeIndex() {
    if (indexMade_ || !useGrid_) return;
    indexMade_ = true;
    boxes_.clear();
    for (const Area& a : areas_) boxes_.push_back(boxAround(a.pos, a.pos, a.half));
    grid_.build(boxes_);
}

void TriggerSystem::sweepPath(const Area& mover) {
    const int id = mover.obj->id();
    const Vec2 half = mover.half;
    const float step = std::max(0.5f, std::min(half.x, half.y) / 2);
    const size_t segments = path_.size() > 1 ? path_.size() - 1 : 1;
    for (size_t seg = 0; seg < segments; ++seg) {
        const Vec3 from = path_[seg];
        const Vec3 to = path_.size() > 1 ? path_[seg + 1] : path_[seg];
        const AreaBox swept = boxAround(from, to, half);
        candidates_.clear();
        // In the order of areas_, as contacts are reported.
        if (useGrid_) {
            grid_.near(swept, near_);
            for (int i : near_) {
                Area& other = areas_[static_cast<size_t>(i)];
                if (other.obj != mover.obj && swept.intersects(boxes_[static_cast<size_t>(i)]))
                    candidates_.push_back(&other);
            }
        } else {
            for (Area& other : areas_)
                if (other.obj != mover.obj &&
                    swept.intersects(boxAround(other.pos, other.pos, other.half)))
                    candidates_.push_back(&other);
        }
        const int samples = std::max(1, static_cast<int>(std::ceil(distance(from, to) / step)));
        for (int i = (seg == 0 ? 0 : 1); i <= samples; ++i) {
            const Vec3 at = lerp(from, to, static_cast<float>(i) / samples);
            for (Area* other : candidates_) {
                const uint64_t key = pairKey(id, other->obj->id());
                const bool now = overlaps(mover, at, *other);
                if (now && !overlapping_.count(key)) {
                    beginContact(key, id, other->obj->id());
                    events_.push_back({mover.obj->handle(), other->obj->handle()});
                } else if (!now) {
                    endContact(key);
                }
            }
        }
    }
}

void TriggerSystem::endContactsLeftBehind(const Area& mover) {
    // Contacts left behind outside the swept boxes (a jump) end here.
    const int id = mover.obj->id();
    auto it = partners_.find(id);
    if (it == partners_.end()) return;
    ended_.clear();
    for (int otherId : it->second) {
        const Area* other = areaOf(otherId);
        if (!other || !overlaps(mover, mover.pos, *other)) ended_.push_back(otherId);
    }
    for (int otherId : ended_) endContact(pairKey(id, otherId));
}

void TriggerSystem::endContactsOfGoneAreas() {
    // Forget pairs whose areas are gone or hidden.
    if (overlapping_.empty()) return;
    ids_.clear();
    for (auto& a : areas_) ids_.push_back(a.obj->id());
    std::sort(ids_.begin(), ids_.end());
    auto known = [&](int id) { return std::binary_search(ids_.begin(), ids_.end(), id); };
    gone_.clear();
    for (uint64_t k : overlapping_)
        if (!known(static_cast<int>(k >> 32)) || !known(static_cast<int>(k & 0xffffffffu)))
            gone_.push_back(k);
    for (uint64_t k : gone_) endContact(k);
}

void TriggerSystem::dispatch() {
    auto tell = [&](GameObject& self, GameObject& other) {
        for (size_t i = 0; i < self.components().size(); ++i) {
            Component* c = self.components()[i].get();
            if (c->isDestroyed() || !c->enabled()) continue;
            runGuarded(
                log_, [&] { return c->type().name() + ".onTriggerEnter"; },
                [&] { c->onTriggerEnter(other); });
        }
    };
    // A handler may destroy either side of a later contact: the handles say so.
    for (size_t i = 0; i < events_.size(); ++i) {
        GameObject* a = events_[i].a.get();
        GameObject* b = events_[i].b.get();
        if (!a || !b) continue;
        tell(*a, *b);
        tell(*b, *a);
    }
}

}  // namespace platform
