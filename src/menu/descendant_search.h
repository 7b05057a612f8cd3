// Helpers shared by the menu's avatar code.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/ui_widgets.h"

namespace menu {

class UsefulMethods {
  public:
    // The first of `o` itself and its active descendants (hierarchy order: the object,
    // then its children depth-first, each in child order) whose name contains `text`
    // (case-sensitive); nullptr when none does. Below an inactive object nothing is
    // looked at.
    static platform::GameObject* findDescendant(platform::GameObject& o, const std::string& text);
};

// The avatar picture of a template: the image on its part named like "money (1)".
// Throws MissingReference when the template has no such part with an image.
const platform::Image& avatarPicture(platform::GameObject& avatarTemplate);
// Makes `to` show what `from` shows (its picture, texture, or drawn shape and colour).
void copyPicture(const platform::Image& from, platform::Image& to);

}  // namespace menu
