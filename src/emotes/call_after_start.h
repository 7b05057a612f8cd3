// A small component that lets a scene file wire its controls without code of its own:
// CallAfterStart runs its bindings once, `delay` seconds after the scene has started
// (0: in the first frame, after every component's start). The match scene uses it to
// load the emotes. (The emote picker is shown and hidden by the engine's ActiveToggle.)
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace emotes {

class CallAfterStart : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    double delay = 0;
    std::vector<platform::ClickBinding> calls;

    void start() override;
    // Runs every binding in order, each in the callback boundary.
    void RunCalls();
};

}  // namespace emotes
