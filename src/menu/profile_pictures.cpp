// The avatars: the menu avatar shows the saved choice; at match start the opponents'
// slots get random avatars from the templates carried with this component.
#include "menu/descendant_search.h"
#include "menu/main_menu_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_graph.h"
#include "platform/core/services.h"
#include "platform/prefs/prefs_store.h"

namespace menu {

namespace {

platform::GameObject& templateAt(std::vector<platform::Handle<platform::GameObject>>& list,
                                 int index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        throw platform::IndexOutOfRange(std::string(what) + " has no avatar at position " +
                                        std::to_string(index) + " (it holds " +
                                        std::to_string(list.size()) + ")");
    return *list[static_cast<size_t>(index)];
}

}  // namespace

void MainMenuManager::setUpProfile(int ProfileImgNumber) {
    services().prefs.setInt(kProfileImgKey, ProfileImgNumber);
    setUpProfileImg(0);
}

void MainMenuManager::setUpProfileImg(int ProfileImgNumber) {
    if (ProfileImgNumber == 0) {
        const int saved = services().prefs.getInt(kProfileImgKey);
        if (saved < 0 || static_cast<size_t>(saved) >= profileImgs.size()) {
            // A saved choice this menu does not offer (a shorter list, a damaged store):
            // the menu avatar keeps its picture and the saved value stays as it is.
            services().log.warning("The saved avatar " + std::to_string(saved) +
                                   " is not one of the " + std::to_string(profileImgs.size()) +
                                   " avatars; the menu keeps its picture");
            return;
        }
        copyPicture(avatarPicture(templateAt(profileImgs, saved, "profileImgs")), *profileImg);
        return;
    }
    drawn_ = {-1, -1, -1, -1};
    fillSlot("profileImgRed", profileImgRed, -1);
    fillSlot("profileImgYellow", profileImgYellow, 3);
    fillSlot("profileImgBlue", profileImgBlue, 2);
    fillSlot("profileImgGreen", profileImgGreen, 1);
}

void MainMenuManager::fillSlot(const std::string& name, platform::Handle<platform::Image>& slot,
                               int drawFor) {
    auto found = services().graph.find(name);
    if (!found) {
        // Red's slot is required; an opponent's slot in a hidden panel is skipped.
        if (drawFor < 0) throw platform::MissingReference("no shown object \"" + name + "\"");
        return;
    }
    auto image = found->componentHandle<platform::Image>();
    if (!image) throw platform::MissingReference("\"" + name + "\" has no image");
    slot = image;
    if (drawFor >= 0) {
        const int r = services().random.range(0, static_cast<int>(profileImgsPrfbs.size()));
        copyPicture(avatarPicture(templateAt(profileImgsPrfbs, r, "profileImgsPrfbs")), *slot);
        drawn_[static_cast<size_t>(drawFor)] = r;
    }
}

platform::Handle<platform::Image>* MainMenuManager::slotOf(int colour) {
    switch (colour) {
        case 1:
            return &profileImgGreen;
        case 2:
            return &profileImgBlue;
        case 3:
            return &profileImgYellow;
        default:
            return nullptr;
    }
}

bool MainMenuManager::showAvatar(int colour, int avatar) {
    if (colour < 0 || colour > 3 || drawn_[static_cast<size_t>(colour)] < 0) return false;
    if (avatar < 0 || static_cast<size_t>(avatar) >= profileImgsPrfbs.size()) return false;
    auto* slot = slotOf(colour);
    if (!slot || !*slot) return false;
    copyPicture(avatarPicture(templateAt(profileImgsPrfbs, avatar, "profileImgsPrfbs")), **slot);
    drawn_[static_cast<size_t>(colour)] = avatar;
    return true;
}

}  // namespace menu
