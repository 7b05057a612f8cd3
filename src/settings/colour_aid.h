// The colour-blind aid on the board: marks that give each colour's pieces, yard and home
// column a shape of their own (shown while the aid is on), so no two colours are told
// apart by hue alone. Follows the setting as soon as it changes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"

namespace settings {

class ColourAid : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    std::vector<platform::Handle<platform::GameObject>> marks;

    void start() override;
    void update() override;

  private:
    void follow();
    uint64_t seenChange_ = ~uint64_t{0};
};

}  // namespace settings
