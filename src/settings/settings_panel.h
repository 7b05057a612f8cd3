// The settings screen, in the menu and in the match: sound effects on or off and their
// volume, the music volume, the animation speed, ads on or off and the colour-blind aid.
// Every change is stored at once (Settings::write) and shown in the screen's value
// labels. It also keeps the music channel at the stored volume, on every screen that
// holds it (the desktop's sound device opens after the first frame).
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"
#include "settings/settings.h"

namespace settings {

class SettingsPanel : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    platform::Handle<platform::GameObject> panel;
    platform::Handle<platform::Label> soundEffectsValue;
    platform::Handle<platform::Label> soundVolumeValue;
    platform::Handle<platform::Label> musicVolumeValue;
    platform::Handle<platform::Label> animationSpeedValue;
    platform::Handle<platform::Label> adsValue;
    platform::Handle<platform::Label> colourAidValue;
    platform::Handle<platform::Label> autoMoveValue;  // optional: the menu's screen has it too

    void OpenSettings();
    void CloseSettings();
    void ToggleSoundEffects();
    void SoundVolumeDown();
    void SoundVolumeUp();
    void MusicVolumeDown();
    void MusicVolumeUp();
    void ToggleAnimationSpeed();
    void ToggleAds();
    void ToggleColourAid();
    void ToggleAutoMove();

    // The back key closes the screen while it is open.
    void start() override;
    void update() override;

  private:
    // Reads the store, lets `change` alter the values, stores them and shows them.
    template <class Change>
    void changeSettings(Change change);
    void showValues(const Settings& s);
    uint64_t seenChange_ = ~uint64_t{0};
    int musicVolume_ = kMaxVolume;  // as stored when the settings last changed
};

}  // namespace settings
