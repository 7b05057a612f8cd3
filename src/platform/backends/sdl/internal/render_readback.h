// Reads the pixels of a rectangle of what a renderer has drawn (before it is presented).
#pragma once

#include <SDL.h>

#include <string>

#include "platform/backends/sdl/internal/png_file.h"

namespace platform::sdl {

// False, with the reason in `error`, when the renderer cannot read back.
bool readBack(SDL_Renderer* renderer, const SDL_Rect& area, PixelImage& out, std::string& error);
// Reads `area` and writes it as a PNG to `path` (temporary name, then rename).
bool saveArea(SDL_Renderer* renderer, const SDL_Rect& area, const std::string& path,
              std::string& error);

}  // namespace platform::sdl
