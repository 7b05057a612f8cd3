// The back key (Escape) closes an open screen of ours before the app sees it, as a
// player expects of a dialog; with the screen closed the key goes on as before.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"

namespace settings {

// Registers, for as long as `owner` lives, a back-key handler that hides `screen` when
// it is shown and takes the key.
void closeWithBackKey(platform::Component& owner, platform::Handle<platform::GameObject> screen);

// The same for a screen that has no component of ours (the match's leave dialog): placed
// beside it by the scene, it hides `screen` on the back key while it is shown.
class BackKeyCloses : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    platform::Handle<platform::GameObject> screen;

    void start() override;
};

}  // namespace settings
