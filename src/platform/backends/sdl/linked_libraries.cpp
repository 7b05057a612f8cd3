// The tables of lazy_libraries.h where SDL2_mixer and SDL2_image are linked into the
// program instead of loaded (the web build: a browser loads no shared libraries).
#include "platform/backends/sdl/internal/lazy_libraries.h"

#if defined(__EMSCRIPTEN__)

namespace platform::sdl {

const MixerFunctions* mixerLibrary(std::string&) {
    static const MixerFunctions functions{
        .Init = &Mix_Init,
        .Quit = &Mix_Quit,
        .OpenAudio = &Mix_OpenAudio,
        .CloseAudio = &Mix_CloseAudio,
        .AllocateChannels = &Mix_AllocateChannels,
        .HookMusicFinished = &Mix_HookMusicFinished,
        .LoadMUS = &Mix_LoadMUS,
        .FreeMusic = &Mix_FreeMusic,
        .PlayMusic = &Mix_PlayMusic,
        .PauseMusic = &Mix_PauseMusic,
        .VolumeMusic = &Mix_VolumeMusic,
        .ResumeMusic = &Mix_ResumeMusic,
        .HaltMusic = &Mix_HaltMusic,
        .MusicDuration = &Mix_MusicDuration,
        .LoadWAV = &Mix_LoadWAV,
        .FreeChunk = &Mix_FreeChunk,
        .PlayChannel = &Mix_PlayChannel,
        .HaltChannel = &Mix_HaltChannel,
    };
    return &functions;
}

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

#endif  // defined(__EMSCRIPTEN__)
