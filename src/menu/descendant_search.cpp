/*
 * Finds the picture inside an avatar template by part name and copies its look to another image.
 * avatarPicture searches with findDescendant and throws rather than return null, so its result can
 * go straight into copyPicture.
 */
#include "menu/descendant_search.h"

#include "menu/main_menu_manager.h"
#include "platform/core/errors.h"

namespace menu {

platform::GameObject* UsefulMethods::findDescendant(platform::GameObject& o,
                                                    const std::string& text) {
    if (o.name().find(text) != std::string::npos) return &o;
    for (auto& child : o.children()) {
        // Only children are tested, so an inactive object passed in as the starting point is still
        // matched and searched.
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (auto* found = findDescendant(*child, text)) return found;
    }
    return nullptr;
}

const platform::Image& avatarPicture(platform::GameObject& avatarTemplate) {
    platform::GameObject* part = UsefulMethods::findDescendant(avatarTemplate, kAvatarPartName);
    if (!part)
        throw platform::MissingReference("avatar \"" + avatarTemplate.name() +
                                         "\" has no part named \"" + kAvatarPartName + "\"");
    const auto* image = part->getComponent<platform::Image>();
    if (!image)
        throw platform::MissingReference("avatar part \"" + part->name() + "\" has no image");
    return *image;
}

void copyPicture(const platform::Image& from, platform::Image& to) {
    // Copied field by field: a new Image field that affects the look has to be added here too.
    to.picture = from.picture;
    to.texture = from.texture;
    to.shape = from.shape;
    to.color = from.color;
    to.points = from.points;
    to.rotation = from.rotation;
}

}  // namespace menu
