#include "platform/backends/sdl/internal/sdl_audio_device.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/audio_length.h"
#include "platform/backends/sdl/internal/mapped_file.h"

namespace platform::sdl {

namespace {

// Samples per channel in each of the device's buffers: about 23 ms at 44.1 kHz.
constexpr Uint16 kBufferFrames = 1024;

void feed(void* mixer, Uint8* out, int bytes) {
    static_cast<SoundMixer*>(mixer)->mix(
        reinterpret_cast<Sint16*>(out),
        bytes / (kOutputChannels * static_cast<int>(sizeof(Sint16))));
}

bool startAudio(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    error = SDL_GetError();
    return false;
}

// Whether a sound card or a sound server may be there. When neither is, trying costs
// about a tenth of a second for nothing (SDL's ALSA driver starts, finds no device, and
// winds down), so the silent driver is taken at once.
bool soundMayWork() {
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

SdlAudioDevice::SdlAudioDevice(const Files& files, bool silent) : files_(files), silent_(silent) {
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = feed;
    want.userdata = &mixer_;
    // No changes allowed: SDL converts to what the device wants, so the mixer always
    // writes the one format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        error_ = SDL_GetError();
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for the audio thread to stop
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::playMusic(const std::string& path) {
    mixer_.stopMusic();
    state_ = MusicState::Stopped;
    std::string why;
    auto track = SoundSource::open(files_.resolve(path), why);
    if (!track) {
        error_ = "cannot read the track " + path + ": " + why;
        return false;
    }
    auto reader = SoundOutputReader::open(std::move(track), why);
    if (!reader) {
        error_ = "cannot play the track " + path + ": " + why;
        return false;
    }
    mixer_.playMusic(std::move(reader));
    state_ = MusicState::Playing;
    return true;
}

void SdlAudioDevice::pauseMusic() {
    if (!musicPlaying()) return;
    mixer_.setPaused(true);
    state_ = MusicState::Paused;
}

void SdlAudioDevice::resumeMusic() {
    if (state_ != MusicState::Paused) return;
    mixer_.setPaused(false);
    state_ = MusicState::Playing;
}

void SdlAudioDevice::stopMusic() {
    mixer_.stopMusic();
    state_ = MusicState::Stopped;
}

bool SdlAudioDevice::musicPlaying() const {
    return state_ == MusicState::Playing && !mixer_.musicEnded();
}

bool SdlAudioDevice::takeMusicEnded() {
    if (state_ != MusicState::Playing || !mixer_.takeMusicEnded()) return false;
    state_ = MusicState::Stopped;
    return true;
}

bool SdlAudioDevice::playClip(const std::string& path, float volume) {
    auto it = clips_.find(path);
    if (it == clips_.end()) {
        std::string why;
        std::shared_ptr<const ClipSamples> clip;
        if (auto source = SoundSource::open(files_.resolve(path), why))
            clip = decodeClip(std::move(source), why);
        if (!clip) {
            error_ = "cannot read the clip " + path + ": " + why;
            return false;
        }
        it = clips_.emplace(path, std::move(clip)).first;
    }
    const float level = volume > 0 ? (volume < 1 ? volume : 1.f) : 0.f;  // NaN: silent
    mixer_.playClip(it->second, static_cast<int>(level * 100 + 0.5f));
    return true;
}

void SdlAudioDevice::setMusicVolume(int volume) {
    AudioDevice::setMusicVolume(volume);
    mixer_.setMusicVolume(musicVolume());
}

double SdlAudioDevice::lengthOf(const std::string& path) {
    if (auto it = lengths_.find(path); it != lengths_.end()) return it->second;
    double seconds = 0;
    MappedFile file;
    if (std::string why; file.open(files_.resolve(path), why)) {
        const auto* bytes = static_cast<const uint8_t*>(file.data());
        seconds = audioLengthSeconds({bytes, file.size()}).value_or(0);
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

bool SilentAudioDevice::playClip(const std::string& path, float /*volume*/) {
    if (files_.exists(path)) return true;
    error_ = "cannot read the clip " + path;
    return false;
}

std::shared_ptr<AudioDevice> openAudioDevice(const Files& files, Log& log, SoundPresence presence) {
    SDL_SetHint("SDL_APP_NAME", "Ludo");  // the name sound servers show for the game
    std::string error = "no sound card or sound server found";
    if ((presence == SoundPresence::AlwaysThere || soundMayWork()) && startAudio(error)) {
        auto device = std::make_shared<SdlAudioDevice>(files, false);
        if (device->ok()) return device;
        error = device->error();
    }
    // Without a sound device SDL does not fall back by itself: the dummy driver keeps the
    // time of tracks, so the radio still moves on, in silence.
    log.warning("no sound device (" + error + "); the game plays without sound");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (startAudio(error)) {
        auto device = std::make_shared<SdlAudioDevice>(files, true);
        if (device->ok()) return device;
    }
    return std::make_shared<SilentAudioDevice>(files);
}

}  // namespace platform::sdl
