/*
 * Moves pictures between image files and a packed array of RGBA pixels, with an SDL surface as the
 * step in between. Reading converts whatever pixel format the file had; writing wraps the array as
 * a surface and goes through a temporary file. Both ask for the image library first, and report
 * failure as false with the reason in the error string.
 */
#include "platform/backends/sdl/internal/png_file.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/backends/sdl/internal/lazy_libraries.h"
#include "platform/core/errors.h"

namespace platform::sdl {

Rgba PixelImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw IndexOutOfRange("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                              ") outside a " + std::to_string(width) + " x " +
                              std::to_string(height) + " picture");
    return pixels[static_cast<size_t>(y) * width + x];
}

bool readPicture(const std::string& path, PixelImage& out, std::string& error) {
    const ImageFunctions* img = imageLibrary(error);
    if (!img) return false;
    SDL_Surface* loaded = img->Load(path.c_str());
    if (!loaded) {
        error = "cannot read " + path + ": " + SDL_GetError();
        return false;
    }
    // This format means bytes in the order R, G, B, A on any machine, which lets the rows below be
    // copied as they are.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "cannot convert " + path + ": " + SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface row may be padded: its pitch can exceed four bytes times
    // the width, while the array has no gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * rgba->w],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * sizeof(Rgba));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool writePngAtomically(const std::string& path, const PixelImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        error = "no picture to write to " + path;
        return false;
    }
    const ImageFunctions* img = imageLibrary(error);
    if (!img) return false;
    // The surface borrows the pixels, so the image must outlive it; freeing the surface leaves
    // them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot prepare the picture: ") + SDL_GetError();
        return false;
    }
    // Beside the target, so the rename stays on one file system and swaps the file in one step.
    // The process id keeps two processes from sharing a temporary file.
    const std::string temporary = path + ".part-" + std::to_string(getpid());
    const bool saved = img->SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        error = "cannot write " + temporary + ": " + SDL_GetError();
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot move the picture into place at " + path + ": " + ec.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace platform::sdl
