// What both GIF players of the game share: decoding a whole GIF file into a list of
// ready-made frame textures with a display time for each, and the display step that
// plays such a list in an endless loop on an image widget, one frame per delay.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/texture.h"
#include "platform/ui/ui_widgets.h"

namespace emotes {

// One texture per image of the GIF, in file order, each the size of the logical screen.
using FrameList = std::vector<std::shared_ptr<platform::Texture>>;
// The display time of each frame in seconds, parallel to a FrameList.
using DelayList = std::vector<float>;

// A GIF file that is not a GIF, or is damaged.
class GifError : public std::runtime_error {
  public:
    explicit GifError(const std::string& what) : std::runtime_error(what) {}
};

// Decodes a whole GIF file and appends each frame, as its own texture made and uploaded
// at once, to `frames`, and its delay to `delays`; nothing is cleared first. Throws
// GifError with the decoder's message on a file it rejects; the frames appended before
// the failure stay.
void decodeGifInto(std::vector<uint8_t> bytes, FrameList& frames, DelayList& delays);

// One display step: with no frames, does nothing. Otherwise adds `frameSeconds` to
// `time`; when `time` is then strictly above the current frame's delay, sets it to 0 and
// moves `index` to the next frame (after the last comes the first); and shows the frame
// at `index` on `target`. Throws MissingReference when `target` is gone and
// IndexOutOfRange when `index` or the delay list does not fit the frames. Allocates
// nothing.
void displayStep(const FrameList& frames, const DelayList& delays, int& index, float& time,
                 float frameSeconds, const platform::Handle<platform::Image>& target);

}  // namespace emotes
