// Fuzz target: the GIF decoder over arbitrary bytes, driven the way the emote loader
// drives it (every image read and its canvas copied out, comments read, other blocks
// skipped). A bad file must end in the decoder's failed state, never in a crash, a
// read outside the input or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gif/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::GifDecoder gif(std::vector<uint8_t>(data, data + size));
    std::vector<platform::Rgba> texture;
    while (gif.hasMoreData()) {
        switch (gif.currentBlock()) {
            case platform::GifBlockKind::Image: {
                platform::GifImageResult frame = gif.readImage();
                if (!frame.ok()) break;
                const auto& pixels = frame.canvas->rgba();
                if (pixels.size() != static_cast<size_t>(gif.width()) * gif.height()) std::abort();
                texture.assign(pixels.begin(), pixels.end());
                break;
            }
            case platform::GifBlockKind::Comment:
                (void)gif.readComment();
                break;
            default:
                (void)gif.skipBlock();
                break;
        }
        if (!gif.ok()) break;
    }
    gif.close();
    return 0;
}
