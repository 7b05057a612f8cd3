// The table of lazy_libraries.h where SDL2_image is linked into the
// program instead of loaded (the web build compiles it instead of lazy_libraries.cpp: a
// browser loads no shared libraries).
#include "platform/backends/sdl/internal/lazy_libraries.h"

namespace platform::sdl {

const ImageFunctions* imageLibrary(std::string&) {
    static const ImageFunctions functions = [] {
        ImageFunctions f{.Init = &IMG_Init,
                         .Load = &IMG_Load,
                         .LoadTexture = &IMG_LoadTexture,
                         .SavePNG = &IMG_SavePNG};
        f.Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return f;
    }();
    return &functions;
}

}  // namespace platform::sdl
