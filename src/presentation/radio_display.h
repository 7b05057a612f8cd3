// RadioDisplay: the radio's face. The play/pause control shows the play arrow while the
// radio is silent and the pause bars while it plays, and a caption names the current
// track ("Evening Tea" for "Assets/Music/EveningTea.ogg"). It only reads the radio.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace presentation {

class RadioDisplay : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    platform::Handle<platform::GameObject> controller;               // carries the SceneController
    std::vector<platform::Handle<platform::GameObject>> playIcons;   // shown while silent
    std::vector<platform::Handle<platform::GameObject>> pauseIcons;  // shown while playing
    platform::Handle<platform::Label> title;

    void update() override;

  private:
    int shownTrack_ = -1;  // the track whose title the caption shows
};

// The words of a track's file name: "Assets/Music/SunnyCourtyard.ogg" -> "Sunny Courtyard".
std::string trackTitle(const std::string& path);

}  // namespace presentation
