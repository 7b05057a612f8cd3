// The back key (Escape) closes an open screen of ours before the app sees it, as a
// player expects of a dialog; with the screen closed the key goes on as before.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace settings {

// Registers, for as long as `owner` lives, a back-key handler that hides `screen` when
// it is shown and takes the key.
void closeWithBackKey(platform::Component& owner, platform::Handle<platform::GameObject> screen);

}  // namespace settings
