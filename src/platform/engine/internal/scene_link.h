// A control's way to load a scene by name: a click binding calls Load("Ludo").
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/reflect/type_info.h"

namespace platform {

class SceneLink : public Component {
  public:
    static const TypeInfo& typeInfo();
    const TypeInfo& type() const override { return typeInfo(); }

    // Requests the load of `sceneName` at the end of this frame.
    void Load(std::string sceneName);
};

}  // namespace platform
