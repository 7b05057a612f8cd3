// SDL2_image, loaded when first needed instead of at program start: its picture codecs
// take longer to load than everything else the game needs before its first frame. The
// table holds the functions the back end uses, looked up once; nullptr, with the
// reason, when the library or one of its functions is missing. Safe to call from any
// thread.
#pragma once

#include <SDL_image.h>

#include <string>

namespace platform::sdl {

struct ImageFunctions {
    decltype(&IMG_Init) Init;
    decltype(&IMG_Load) Load;
    decltype(&IMG_LoadTexture) LoadTexture;
    decltype(&IMG_SavePNG) SavePNG;
};

// The loaded functions, or nullptr with the reason in `error` (the same each time).
const ImageFunctions* imageLibrary(std::string& error);

}  // namespace platform::sdl
