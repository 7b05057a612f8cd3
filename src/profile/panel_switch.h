// PanelSwitch: lets a control show or hide a panel (a splash or an about screen), the
// way SceneLink lets it load a scene: a click binding calls Show or Hide.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/type_info.h"

namespace profile {

class PanelSwitch : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    // Turn the panel's active flag on / off. Throw MissingReference without a panel.
    void Show();
    void Hide();

    platform::Handle<platform::GameObject> panel;
};

}  // namespace profile
