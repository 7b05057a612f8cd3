// Bursts: sparks that fly out from a point and fade, for a capture, a piece reaching
// home and a win. It owns a pool of spark objects (each with an Image), drawn where the
// pool sits in the scene; a burst takes the sparks that are free, so a burst while the
// pool is busy is smaller, never an error.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/texture.h"
#include "platform/core/vec.h"
#include "platform/reflect/type_info.h"

namespace presentation {

struct BurstStyle {
    std::vector<platform::Rgba> colours;  // taken in turn
    int count = 12;
    float reach = 70;      // how far the sparks fly, scene units
    float seconds = 0.7f;  // how long they live
    float fall = 0;        // downward drift over their life (confetti), scene units
};

class Bursts : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    std::vector<platform::Handle<platform::GameObject>> sparks;

    // Sends up to style.count free sparks out from `at` (world position).
    void burst(platform::Vec3 at, const BurstStyle& style);
    // Sparks flying now.
    int flying() const;
    void update() override;

  private:
    struct Flight {
        platform::Vec3 from, to;
        float age = 0, life = 0, fall = 0;
        platform::Rgba colour;
        bool busy = false;
    };
    std::vector<Flight> flights_;
    unsigned turn_ = 0;  // varies the angles from one burst to the next
};

}  // namespace presentation
