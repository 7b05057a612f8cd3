/*
 * Loads SDL2_mixer and SDL2_image at run time and hands out tables of their functions. The first
 * request for a library opens it and looks up each function; the table and the first failure text
 * stay in a function-local static, so later requests get the same outcome without another try. A
 * caller receives a table only when every lookup succeeded, otherwise null and the reason.
 */
#include "platform/sdl/lazy_libraries.h"

#include <dlfcn.h>

namespace platform::sdl {

namespace {

// Opens a library by its run-time name and looks up functions in it.
class Library {
  public:
    // RTLD_NOW makes unresolved symbols fail here, where the failure is recorded, and not at some
    // later call.
    explicit Library(const char* soname)
        : name_(soname), handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) failure_ = std::string("cannot load ") + soname + ": " + dlerror();
    }
    template <class F>
    void find(F& out, const char* symbol) {
        // Cleared first, so a failed lookup leaves null and not an old pointer. Only the first
        // failure is kept: once loading has failed, each find() returns early and the load error
        // stands.
        out = nullptr;
        if (!handle_) return;
        if (void* p = dlsym(handle_, symbol))
            out = reinterpret_cast<F>(p);
        else if (failure_.empty())
            failure_ = std::string(name_) + " lacks " + symbol;
    }
    const std::string& failure() const { return failure_; }

  private:
    const char* name_;
    // Not closed when the Library goes away: the looked-up pointers live on in the static tables
    // and would dangle after dlclose.
    void* handle_;
    std::string failure_;
};

struct MixerLoad {
    MixerFunctions functions{};
    std::string failure;
};

struct ImageLoad {
    ImageFunctions functions{};
    std::string failure;
};

const MixerLoad& loadMixer() {
    static const MixerLoad load = [] {
        Library lib("libSDL2_mixer-2.0.so.0");
        MixerLoad l;
        MixerFunctions& f = l.functions;
        lib.find(f.Init, "Mix_Init");
        lib.find(f.Quit, "Mix_Quit");
        lib.find(f.OpenAudio, "Mix_OpenAudio");
        lib.find(f.CloseAudio, "Mix_CloseAudio");
        lib.find(f.AllocateChannels, "Mix_AllocateChannels");
        lib.find(f.HookMusicFinished, "Mix_HookMusicFinished");
        lib.find(f.LoadMUS, "Mix_LoadMUS");
        lib.find(f.FreeMusic, "Mix_FreeMusic");
        lib.find(f.PlayMusic, "Mix_PlayMusic");
        lib.find(f.PauseMusic, "Mix_PauseMusic");
        lib.find(f.ResumeMusic, "Mix_ResumeMusic");
        lib.find(f.HaltMusic, "Mix_HaltMusic");
        lib.find(f.MusicDuration, "Mix_MusicDuration");
        lib.find(f.LoadWAV, "Mix_LoadWAV");
        lib.find(f.FreeChunk, "Mix_FreeChunk");
        lib.find(f.PlayChannel, "Mix_PlayChannel");
        lib.find(f.HaltChannel, "Mix_HaltChannel");
        l.failure = lib.failure();
        return l;
    }();
    return load;
}

const ImageLoad& loadImage() {
    static const ImageLoad load = [] {
        Library lib("libSDL2_image-2.0.so.0");
        ImageLoad l;
        ImageFunctions& f = l.functions;
        lib.find(f.Init, "IMG_Init");
        lib.find(f.Load, "IMG_Load");
        lib.find(f.LoadTexture, "IMG_LoadTexture");
        lib.find(f.SavePNG, "IMG_SavePNG");
        l.failure = lib.failure();
        // Called only when all lookups succeeded, since f.Init may be null otherwise.
        if (l.failure.empty()) f.Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return l;
    }();
    return load;
}

}  // namespace

// Writes `error` only on failure. The returned table is static, so callers may keep the pointer
// and must not free it.
const MixerFunctions* mixerLibrary(std::string& error) {
    const MixerLoad& l = loadMixer();
    if (!l.failure.empty()) {
        error = l.failure;
        return nullptr;
    }
    return &l.functions;
}

const ImageFunctions* imageLibrary(std::string& error) {
    const ImageLoad& l = loadImage();
    if (!l.failure.empty()) {
        error = l.failure;
        return nullptr;
    }
    return &l.functions;
}

}  // namespace platform::sdl
