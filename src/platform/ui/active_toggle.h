// Lets a scene's controls show and hide a group of objects without code of their own:
// Show and Hide set every target's own active flag; Toggle flips the group, all
// following the first target. (Panels such as a splash, an about screen, a picker.)
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"

namespace platform {

class ActiveToggle : public Component {
  public:
    static const TypeInfo& typeInfo();
    const TypeInfo& type() const override { return typeInfo(); }

    std::vector<Handle<GameObject>> targets;

    void Toggle();
    void Show() { setAll(true); }
    void Hide() { setAll(false); }

  private:
    void setAll(bool on);
};

}  // namespace platform
