#include "platform/backends/sdl/internal/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace platform::sdl {

namespace {

// Set on the mixer's thread when the music stops, read on the game thread. The mixer
// calls its hook with a plain function pointer, so the flag lives here; there is one
// mixer per process.
std::atomic<bool> gMusicStopped{false};

void onMusicStopped() {
    gMusicStopped.store(true);
}

constexpr int kClipChannels = 16;

bool openMixer(const MixerFunctions& mix, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (mix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Whether a sound card or a sound server may be there. When neither is, trying costs
// about a tenth of a second for nothing (SDL's ALSA driver starts, finds no device, and
// winds down), so the silent driver is taken at once.
bool soundMayWork() {
#if defined(__EMSCRIPTEN__)
    return true;  // the browser's Web Audio, which is always there
#endif
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/snd", ec) && !std::filesystem::is_empty("/dev/snd", ec))
        return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(runtime);
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(dir / socket, ec)) return true;
    }
    return false;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(const MixerFunctions& mix, const Files& files, bool silent)
    : mix_(mix), files_(files), silent_(silent) {
    mix_.Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    mix_.AllocateChannels(kClipChannels);
    gMusicStopped.store(false);
    mix_.HookMusicFinished(onMusicStopped);
}

SdlAudioDevice::~SdlAudioDevice() {
    mix_.HookMusicFinished(nullptr);
    mix_.HaltChannel(-1);
    mix_.HaltMusic();
    if (music_) mix_.FreeMusic(music_);
    for (auto& [path, chunk] : clips_)
        if (chunk) mix_.FreeChunk(chunk);
    mix_.CloseAudio();
    mix_.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::haltMusic() {
    // The mixer runs the hook inside Mix_HaltMusic; a stop we asked for is no ending.
    mix_.HaltMusic();
    gMusicStopped.store(false);
    state_ = MusicState::Stopped;
}

bool SdlAudioDevice::playMusic(const std::string& path) {
    haltMusic();
    if (music_) {
        mix_.FreeMusic(music_);
        music_ = nullptr;
    }
    music_ = mix_.LoadMUS(files_.resolve(path).c_str());
    if (!music_) {
        error_ = "cannot read the track " + path + ": " + SDL_GetError();
        return false;
    }
    if (mix_.PlayMusic(music_, 0) != 0) {
        error_ = "cannot play the track " + path + ": " + SDL_GetError();
        return false;
    }
    state_ = MusicState::Playing;
    return true;
}

void SdlAudioDevice::pauseMusic() {
    if (!musicPlaying()) return;
    mix_.PauseMusic();
    state_ = MusicState::Paused;
}

void SdlAudioDevice::resumeMusic() {
    if (state_ != MusicState::Paused) return;
    mix_.ResumeMusic();
    state_ = MusicState::Playing;
}

void SdlAudioDevice::stopMusic() {
    haltMusic();
}

bool SdlAudioDevice::musicPlaying() const {
    return state_ == MusicState::Playing && !gMusicStopped.load();
}

bool SdlAudioDevice::takeMusicEnded() {
    if (state_ != MusicState::Playing || !gMusicStopped.exchange(false)) return false;
    state_ = MusicState::Stopped;
    return true;
}

bool SdlAudioDevice::playClip(const std::string& path) {
    auto it = clips_.find(path);
    if (it == clips_.end())
        it = clips_.emplace(path, mix_.LoadWAV(files_.resolve(path).c_str())).first;
    if (!it->second) {
        error_ = "cannot read the clip " + path + ": " + SDL_GetError();
        return false;
    }
    if (mix_.PlayChannel(-1, it->second, 0) < 0) {
        error_ = "cannot play the clip " + path + ": " + SDL_GetError();
        return false;
    }
    return true;
}

void SdlAudioDevice::setMusicVolume(int volume) {
    AudioDevice::setMusicVolume(volume);
    mix_.VolumeMusic(musicVolume() * MIX_MAX_VOLUME / 100);
}

double SdlAudioDevice::lengthOf(const std::string& path) {
    if (auto it = lengths_.find(path); it != lengths_.end()) return it->second;
    double seconds = 0;
    if (Mix_Music* m = mix_.LoadMUS(files_.resolve(path).c_str())) {
        seconds = std::max(0.0, mix_.MusicDuration(m));
        mix_.FreeMusic(m);
    }
    lengths_[path] = seconds;
    return seconds;
}

bool SilentAudioDevice::playMusic(const std::string& path) {
    if (!files_.exists(path)) {
        error_ = "cannot read the track " + path;
        return false;
    }
    state_ = MusicState::Playing;
    return true;
}

bool SilentAudioDevice::playClip(const std::string& path) {
    if (files_.exists(path)) return true;
    error_ = "cannot read the clip " + path;
    return false;
}

std::shared_ptr<AudioDevice> openAudioDevice(const Files& files, Log& log) {
    SDL_SetHint("SDL_APP_NAME", "Ludo");  // the name sound servers show for the game
    std::string error;
    const MixerFunctions* mix = mixerLibrary(error);
    if (!mix) {
        log.warning("no sound (" + error + "); the game plays without sound");
        return std::make_shared<SilentAudioDevice>(files);
    }
    error = "no sound card or sound server found";
    if (soundMayWork() && openMixer(*mix, error))
        return std::make_shared<SdlAudioDevice>(*mix, files, false);
    // Without a sound device SDL does not fall back by itself: the dummy driver keeps the
    // time of tracks, so the radio still moves on, in silence.
    log.warning("no sound device (" + error + "); the game plays without sound");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (openMixer(*mix, error)) return std::make_shared<SdlAudioDevice>(*mix, files, true);
    return std::make_shared<SilentAudioDevice>(files);
}

}  // namespace platform::sdl
