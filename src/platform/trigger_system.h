// Finds the trigger contacts of a frame. Objects that moved (by tween, with the path
// they covered, or by a set position, in a straight line) are swept against every other
// shown area; each overlap that begins is reported to both sides, in the order the moving
// object met them.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/vec.h"

namespace platform {

class TriggerArea;
class SceneGraph;

class TriggerSystem {
  public:
    explicit TriggerSystem(Log& log) : log_(log) {}
    // The path an object covered this frame (from a tween).
    void recordPath(GameObject& obj, const std::vector<Vec3>& path);
    // Sweeps and reports. Handlers run inside the callback boundary.
    void process(SceneGraph& graph);
    void clear();

  private:
    struct Area {
        TriggerArea* area;
        GameObject* obj;
        Vec3 pos;
    };
    Log& log_;
    std::unordered_map<int, std::vector<Vec3>> paths_;  // object id -> path this frame
    std::unordered_map<int, Vec3> lastPos_;             // object id -> position last pass
    std::unordered_set<uint64_t> overlapping_;          // pairs of object ids
    std::vector<Area> areas_;
};

}  // namespace platform
