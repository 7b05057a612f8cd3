// A 2D trigger area on an object: a circle or an axis-aligned box around the object's
// world position. The trigger system reports each new overlap to the components of both
// objects (onTriggerEnter), swept along the motion of the frame.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/reflect/type_info.h"

namespace platform {

class TriggerArea : public Component {
  public:
    static const TypeInfo& typeInfo();
    const TypeInfo& type() const override { return typeInfo(); }

    std::string shape = "circle";   // "circle" or "box"
    float radius = 10;              // circle
    float width = 10, height = 10;  // box

    // Whether this area, centred at `at`, overlaps `other` centred at `otherAt`.
    bool overlaps(Vec3 at, const TriggerArea& other, Vec3 otherAt) const;
    // Half extents of the bounding box.
    Vec2 halfExtents() const;

  private:
    friend class TriggerSystem;
    Vec3 lastPos_;          // where the last trigger pass saw it
    bool tracked_ = false;  // seen by a pass since it was last shown
    uint64_t seenInPass_ = 0;
};

}  // namespace platform
