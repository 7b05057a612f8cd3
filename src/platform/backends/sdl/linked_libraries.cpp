// The tables of lazy_libraries.h where SDL2_mixer and SDL2_image are linked into the
// program instead of loaded (the web build: a browser loads no shared libraries).
#include "platform/backends/sdl/internal/lazy_libraries.h"

#if defined(__EMSCRIPTEN__)

namespace platform::sdl {

const MixerFunctions* mixerLibrary(std::string&) {
    static const MixerFunctions functions{&Mix_Init,
                                          &Mix_Quit,
                                          &Mix_OpenAudio,
                                          &Mix_CloseAudio,
                                          &Mix_AllocateChannels,
                                          &Mix_HookMusicFinished,
                                          &Mix_LoadMUS,
                                          &Mix_FreeMusic,
                                          &Mix_PlayMusic,
                                          &Mix_PauseMusic,
                                          &Mix_ResumeMusic,
                                          &Mix_HaltMusic,
                                          &Mix_MusicDuration,
                                          &Mix_LoadWAV,
                                          &Mix_FreeChunk,
                                          &Mix_PlayChannel,
                                          &Mix_HaltChannel};
    return &functions;
}

const ImageFunctions* imageLibrary(std::string&) {
    static const ImageFunctions functions = [] {
        ImageFunctions f{&IMG_Init, &IMG_Load, &IMG_LoadTexture, &IMG_SavePNG};
        f.Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return f;
    }();
    return &functions;
}

}  // namespace platform::sdl

#endif  // defined(__EMSCRIPTEN__)
