// How script commands name objects: an object's name, "@Type" (the first object, in
// hierarchy order, carrying a component of that type) or "@op:NAME" (the first shown
// button whose click binding calls operation NAME).
#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/ui_widgets.h"

namespace app {

// The object, or an empty handle with `error` saying why.
platform::Handle<platform::GameObject> lookUpObject(platform::Engine& engine,
                                                    const std::string& key, std::string& error);
// The first shown button (hierarchy order) bound to `op`; nullptr when none. With
// `acceptingOnly`, only buttons that take clicks now.
platform::Button* buttonBoundTo(platform::Engine& engine, const std::string& op, bool acceptingOnly,
                                bool opIsSuffix = false);

}  // namespace app
