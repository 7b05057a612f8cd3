// NameBoxFill: puts the saved user name back into the name box when the profile screen
// starts, so that a returning player sees (and can edit) their name instead of an empty
// box. It only fills a box that is still empty and runs none of its end-edit bindings:
// nothing is stored until the player saves.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace profile {

class NameBoxFill : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    platform::Handle<platform::TextInput> input;

    void start() override;
};

}  // namespace profile
