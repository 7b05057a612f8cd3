// SDL2_mixer and SDL2_image, loaded when first needed instead of at program start:
// their own libraries (sound decoders and servers, picture codecs) take longer to load
// than everything else the game needs before its first frame. Each table holds the
// functions the back end uses, looked up once; nullptr, with the reason, when the
// library or one of its functions is missing. Safe to call from any thread.
#pragma once

#include <SDL_image.h>
#include <SDL_mixer.h>

#include <string>

namespace platform::sdl {

struct MixerFunctions {
    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_HookMusicFinished) HookMusicFinished;
    decltype(&Mix_LoadMUS) LoadMUS;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_PauseMusic) PauseMusic;
    decltype(&Mix_VolumeMusic) VolumeMusic;
    decltype(&Mix_ResumeMusic) ResumeMusic;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_MusicDuration) MusicDuration;
    decltype(&Mix_LoadWAV) LoadWAV;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannel) PlayChannel;
    decltype(&Mix_HaltChannel) HaltChannel;
};

struct ImageFunctions {
    decltype(&IMG_Init) Init;
    decltype(&IMG_Load) Load;
    decltype(&IMG_LoadTexture) LoadTexture;
    decltype(&IMG_SavePNG) SavePNG;
};

// The loaded functions, or nullptr with the reason in `error` (the same each time).
const MixerFunctions* mixerLibrary(std::string& error);
const ImageFunctions* imageLibrary(std::string& error);

}  // namespace platform::sdl
