// Finds the trigger contacts of a frame. Objects moved by a tween are swept along the
// path they covered this frame against every other shown area; objects put somewhere by
// code jump there (only what overlaps at the new place counts). Each overlap that
// begins is reported to both sides, in the order the moving object met them.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/vec.h"
#include "platform/motion/area_grid.h"

namespace platform {

class TriggerArea;

class TriggerSystem {
  public:
    explicit TriggerSystem(Log& log) : log_(log) {}
    // The path an object covered this frame (from a tween).
    void recordPath(GameObject& obj, const std::vector<Vec3>& path);
    // Sweeps and reports over the shown, live areas. Handlers run inside the callback
    // boundary.
    // `generation` changes whenever the set of shown areas may have changed (an area's
    // shape and size are read again then).
    void process(const std::vector<TriggerArea*>& shownAreas, uint64_t generation);
    void clear();

  private:
    struct Area {
        TriggerArea* area;
        GameObject* obj;
        Vec3 pos;
        Vec2 half;  // half extents
        bool box;   // a box, else a circle of radius half.x
    };
    struct Event {
        Handle<GameObject> a, b;
    };
    // The steps of a pass, in order. collect takes the shown areas (afresh when the
    // generation changed, which it returns) and where they stand now.
    bool collect(const std::vector<TriggerArea*>& shownAreas, uint64_t generation);
    // Each area that moved, along its path: the contacts that begin (into events_) and end.
    void sweep();
    void makeIndex();
    void sweepPath(const Area& mover);
    void endContactsLeftBehind(const Area& mover);
    // The contacts of areas no longer shown end.
    void endContactsOfGoneAreas();
    // Each contact that began is told to both sides, in the order found.
    void dispatch();
    static bool overlaps(const Area& a, Vec3 at, const Area& b);
    void beginContact(uint64_t key, int a, int b);
    void endContact(uint64_t key);
    // The area of the object with that id, or nullptr.
    const Area* areaOf(int id);
    Log& log_;
    std::unordered_map<int, std::vector<Vec3>> paths_;  // object id -> path this frame
    std::unordered_set<uint64_t> overlapping_;          // pairs of object ids
    // Object id -> the ids it overlaps, the same pairs as overlapping_ seen from each side.
    std::unordered_map<int, std::vector<int>> partners_;
    std::vector<Area> areas_;
    // (object id, index in areas_), by id; empty until first needed after areas_ changed.
    std::vector<std::pair<int, size_t>> byId_;
    std::vector<AreaBox> boxes_;  // where each area stands this frame
    AreaGrid grid_;
    std::vector<int> near_, ended_;
    std::vector<uint64_t> gone_;
    std::vector<int> ids_;
    std::vector<Event> events_;      // contacts begun this pass
    std::vector<Area*> candidates_;  // areas near a segment of the path
    std::vector<Vec3> path_;         // the path being swept
    bool useGrid_ = false, indexMade_ = false;
    uint64_t pass_ = 0;
    uint64_t generation_ = ~uint64_t{0};
};

}  // namespace platform
