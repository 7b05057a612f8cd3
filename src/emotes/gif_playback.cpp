/*
 * Turns the bytes of a GIF into parallel lists of textures and delays, and steps through such
 * lists on an image widget. decodeGifInto walks the decoder block by block, keeps the first
 * failure as text and throws it only after closing the decoder. displayStep holds no state of its
 * own: the caller keeps index and time and passes them in again at every step.
 */
#include "emotes/gif_playback.h"

#include "platform/core/errors.h"
#include "platform/gif/gif_decoder.h"

namespace emotes {

void decodeGifInto(std::vector<uint8_t> bytes, FrameList& frames, DelayList& delays) {
    platform::GifDecoder gif(std::move(bytes));
    std::string failure;
    while (gif.hasMoreData() && failure.empty()) {
        if (gif.currentBlock() == platform::GifBlockKind::Image) {
            platform::GifImageResult frame = gif.readImage();
            if (!frame.ok()) {
                failure = frame.error;
                break;
            }
            // The canvas is reused for the next frame: copy and upload it now.
            auto texture = std::make_shared<platform::Texture>(gif.width(), gif.height());
            if (frame.canvas->indexed()) {
                texture->setIndexedPixels(frame.canvas->indices(), frame.canvas->palette());
            } else {
                texture->setPixels(frame.canvas->rgba());
            }
            texture->apply();
            frames.push_back(std::move(texture));
            delays.push_back(frame.delaySeconds);
        } else if (platform::Status s = gif.skipBlock(); !s.ok()) {
            failure = s.error;
        }
    }
    // A failure found while opening, or in the block after a good image, shows here.
    if (failure.empty() && !gif.ok()) failure = gif.error();
    gif.close();
    if (!failure.empty()) throw GifError(failure);
}

void displayStep(const FrameList& frames, const DelayList& delays, int& index, float& time,
                 float frameSeconds, const platform::Handle<platform::Image>& target) {
    if (frames.empty()) return;
    const auto count = frames.size();
    // Comes before delays is read: an index that fits frames could still run past a shorter delay
    // list.
    if (index < 0 || static_cast<size_t>(index) >= count || delays.size() != count)
        throw platform::IndexOutOfRange("a GIF's frame index or delays do not fit its frames");
    time += frameSeconds;
    if (time > delays[static_cast<size_t>(index)]) {
        // Time beyond the delay is dropped, not carried over: at 0.13 against a delay of 0.10 the
        // next frame starts from 0, so even a long step advances one frame at most.
        time = 0;
        if (static_cast<size_t>(++index) >= count) index = 0;
    }
    target->texture = frames[static_cast<size_t>(index)];
}

}  // namespace emotes
