/*
 * Decodes one GIF when the scene starts and steps through its frames on the object's own image.
 * start() fills the widget handle, the frames and the delays that update() then uses each frame,
 * together with the stored index and time.
 */
#include "emotes/display_gif.h"
#include "platform/reflect/field_codec.h"

#include "emotes/frame_list_fields.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/services.h"

namespace emotes {

const platform::TypeInfo& DisplayGif::typeInfo() {
    static const platform::TypeInfo info =
        platform::TypeInfo::of<DisplayGif>("DisplayGif")
            .field("gifImg", &DisplayGif::gifImg)
            .property(
                "frames",
                [](const platform::Component& c) {
                    return frameListJson(static_cast<const DisplayGif&>(c).frames);
                },
                refuseFrameList)
            .field("frameDelays", &DisplayGif::frameDelays)
            .field("time", &DisplayGif::time)
            .field("index", &DisplayGif::index)
            .field("img", &DisplayGif::img);
    return info;
}

void DisplayGif::start() {
    // Set before the file is read, so update() has its widget even when the read or the decoding
    // below throws.
    img = object().componentHandle<platform::Image>();
    platform::ReadResult file = gifImg.read(services().files);
    if (!file.ok()) throw GifError("cannot read the GIF " + gifImg.path + ": " + file.error);
    try {
        decodeGifInto(std::move(file.bytes), frames, frameDelays);
    } catch (const GifError& e) {
        // The decoder gets only bytes and cannot name the file, so the error is thrown again with
        // the path in front.
        throw GifError(gifImg.path + ": " + e.what());
    }
}

void DisplayGif::update() {
    displayStep(frames, frameDelays, index, time, static_cast<float>(services().clock.deltaTime),
                img);
}

}  // namespace emotes
