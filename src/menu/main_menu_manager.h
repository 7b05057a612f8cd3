// MainMenuManager: the menu scene's mode choice (a match against the computer, or two,
// three or four people on one device), the quit-or-back control, the rating link and
// the avatars (the menu avatar, and random avatars for the opponents' panels at match
// start). Its object is carried from the menu into the match, where match start finds
// it by the name "Main Menu Manager".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"
#include "shared/shared_names.h"

namespace menu {

using shared::kIsAiKey;
using shared::kMenuScene;
using shared::kStorePagePrefix;

inline const std::string kProfileImgKey = "ProfileImg";
// The part of an avatar template that carries its picture.
inline const std::string kAvatarPartName = "money (1)";
// The class-level field of the match mode, by its dumped name.
inline const std::string kHowManyPlayersField = "MainMenuManager.howManyPlayers";

class MainMenuManager : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    // The match mode, 2, 3 or 4 after a mode button; 0 until the first choice. One value
    // per engine (a class-level field) for its whole run; never stored.
    static int& howManyPlayers(platform::Services& services);

    // Carries this object across scene loads; removes the objects of older surviving
    // copies, so exactly one menu manager answers to its name.
    void wake() override;
    // Shows the saved avatar, when one is stored.
    void start() override;

    // Mode buttons. VsAi marks the coming match as one against the computer; the others
    // clear that mark, so a match of people never gets a computer-played green.
    void VsAi();
    void TwoPlayers();
    void ThreePlayers();
    void FourPlayers();
    // Ends the app in the menu scene; anywhere else goes back to the menu scene.
    void Quit();
    // Opens the game's own store page.
    void RateUs();
    // Asks the app-wide ads component (the object tagged "AdsManager") for a new banner.
    void showBannerAds();
    // Stores the chosen avatar and shows it.
    void setUpProfile(int ProfileImgNumber);
    // 0: shows the saved avatar in the menu; any other value: fills the match's avatar
    // slots (red keeps its picture, the others draw a random opponent avatar each).
    void setUpProfileImg(int ProfileImgNumber);
    // The opponents' avatars the last setUpProfileImg(1) drew, by colour index (red,
    // green, blue, yellow): positions in profileImgsPrfbs, -1 for a slot not drawn.
    const std::array<int, 4>& drawnAvatars() const { return drawn_; }
    // Shows the template at `avatar` of profileImgsPrfbs in the slot of colour index
    // `colour` that the last setUpProfileImg(1) drew, and records it as drawn; false,
    // changing nothing, when there is no such slot or template.
    bool showAvatar(int colour, int avatar);

    std::vector<platform::Handle<platform::GameObject>> profileImgs;
    std::vector<platform::Handle<platform::GameObject>> profileImgsPrfbs;
    platform::Handle<platform::Image> profileImg;
    platform::Handle<platform::Image> profileImgRed;
    platform::Handle<platform::Image> profileImgYellow;
    platform::Handle<platform::Image> profileImgBlue;
    platform::Handle<platform::Image> profileImgGreen;

  private:
    void chooseMode(int mode, int isAi);
    // Finds the slot by name; when found, records it and (for an opponent, `drawFor` its
    // colour index; -1 for red) gives it a random avatar.
    void fillSlot(const std::string& name, platform::Handle<platform::Image>& slot, int drawFor);
    platform::Handle<platform::Image>* slotOf(int colour);

    std::array<int, 4> drawn_{-1, -1, -1, -1};
};

}  // namespace menu
