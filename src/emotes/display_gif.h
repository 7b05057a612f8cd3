// DisplayGif: plays one GIF asset in an endless loop on the image widget of its own
// object. When its scene starts it decodes the whole file into frames; every frame
// after that it runs the display step. It has no operations for others.
#pragma once

#include "emotes/bytes_asset.h"
#include "emotes/gif_playback.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"

namespace emotes {

class DisplayGif : public platform::Component {
  public:
    static const platform::TypeInfo& typeInfo();
    const platform::TypeInfo& type() const override { return typeInfo(); }

    BytesAsset gifImg;                      // the GIF file to play, set in the scene
    FrameList frames;                       // decoded frames
    DelayList frameDelays;                  // their delays in seconds
    float time = 0;                         // seconds spent on the current frame
    int index = 0;                          // the frame now shown
    platform::Handle<platform::Image> img;  // this object's image widget

    // Finds the image widget, then decodes gifImg. A file that cannot be read or decoded
    // ends this start (logged); the frames decoded before a failure still play.
    void start() override;
    // The display step on this component's own frames and widget.
    void update() override;
};

}  // namespace emotes
