/*
 * Copies a rectangle of the rendered frame into a pixel array, and can hand it on to be written as
 * a PNG. It has to run after the drawing and before the frame is presented, as presenting leaves
 * the back buffer undefined.
 */
#include "platform/backends/sdl/internal/render_readback.h"

namespace platform::sdl {

bool readBack(SDL_Renderer* renderer, const SDL_Rect& area, PixelImage& out, std::string& error) {
    if (area.w <= 0 || area.h <= 0) {
        error = "nothing drawn to read back (the window has no size)";
        return false;
    }
    out.width = area.w;
    out.height = area.h;
    // Rows are packed, so 100 pixels across means a pitch of 400 bytes.
    out.pixels.assign(static_cast<size_t>(area.w) * area.h, Rgba{});
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, out.pixels.data(),
                             area.w * 4) != 0) {
        error = std::string("cannot read the frame back: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool saveArea(SDL_Renderer* renderer, const SDL_Rect& area, const std::string& path,
              std::string& error) {
    PixelImage image;
    return readBack(renderer, area, image, error) && writePngAtomically(path, image, error);
}

}  // namespace platform::sdl
