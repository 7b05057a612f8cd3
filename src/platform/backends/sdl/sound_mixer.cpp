#include "platform/backends/sdl/sound_mixer.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

namespace {

// Bytes of source samples decoded at a time.
constexpr int kDecodeBytes = 8192;

SDL_AudioStream* streamFor(const SoundSource& source) {
    return SDL_NewAudioStream(source.format(), static_cast<Uint8>(source.channels()), source.rate(),
                              AUDIO_S16SYS, kOutputChannels, kOutputRate);
}

// Ends what goes into `stream`. SDL's resampler keeps back the last 512 frames of its
// input even when flushed, so that much silence goes in first: the sound comes out
// whole, as long as it is.
void finish(SDL_AudioStream* stream, const SoundSource& source) {
    constexpr int kHeldBack = 512;
    const int frame = static_cast<int>(SDL_AUDIO_BITSIZE(source.format()) / 8) * source.channels();
    // Silence is the middle value for unsigned samples, zero for the others.
    const Uint8 silence = SDL_AUDIO_ISSIGNED(source.format()) ? 0 : 0x80;
    Uint8 block[1024];
    std::memset(block, silence, sizeof block);
    for (int left = kHeldBack * frame; left > 0; left -= static_cast<int>(sizeof block))
        SDL_AudioStreamPut(stream, block, std::min(left, static_cast<int>(sizeof block)));
    SDL_AudioStreamFlush(stream);
}

}  // namespace

SoundMixer::~SoundMixer() {
    if (stream_) SDL_FreeAudioStream(stream_);
}

void SoundMixer::dropMusic() {
    if (stream_) SDL_FreeAudioStream(stream_);
    stream_ = nullptr;
    track_.reset();
    drained_ = false;
    paused_ = false;
    ended_.store(false);
}

bool SoundMixer::playMusic(std::unique_ptr<SoundSource> track) {
    SDL_AudioStream* stream = track ? streamFor(*track) : nullptr;
    std::lock_guard hold(lock_);
    dropMusic();
    if (!stream) return false;
    track_ = std::move(track);
    stream_ = stream;
    return true;
}

void SoundMixer::setPaused(bool paused) {
    std::lock_guard hold(lock_);
    paused_ = paused;
}

void SoundMixer::stopMusic() {
    std::lock_guard hold(lock_);
    dropMusic();
}

bool SoundMixer::takeMusicEnded() {
    return ended_.exchange(false);
}

void SoundMixer::playClip(std::shared_ptr<const ClipSamples> clip) {
    if (!clip || clip->empty()) return;
    std::lock_guard hold(lock_);
    Voice* slot = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.clip) {
            slot = &v;
            break;
        }
        if (v.started < slot->started) slot = &v;
    }
    *slot = Voice{std::move(clip), 0, ++clipsStarted_};
}

void SoundMixer::mixMusic(int* sum, int frames) {
    const int wanted = frames * kOutputChannels * static_cast<int>(sizeof(Sint16));
    while (SDL_AudioStreamAvailable(stream_) < wanted && !drained_) {
        const int n = track_->read(decoded_.data(), kDecodeBytes);
        if (n > 0) {
            if (SDL_AudioStreamPut(stream_, decoded_.data(), n) != 0) drained_ = true;
        } else {
            finish(stream_, *track_);
            drained_ = true;
        }
    }
    const int got = SDL_AudioStreamGet(stream_, converted_.data(), wanted);
    const int samples = std::max(got, 0) / static_cast<int>(sizeof(Sint16));
    for (int i = 0; i < samples; ++i) sum[i] += converted_[i];
    if (drained_ && SDL_AudioStreamAvailable(stream_) == 0) {
        SDL_FreeAudioStream(stream_);
        stream_ = nullptr;
        ended_.store(true);
    }
}

void SoundMixer::mix(Sint16* out, int frames) {
    const size_t samples = static_cast<size_t>(frames) * kOutputChannels;
    std::lock_guard hold(lock_);
    // The scratch grows to the output's buffer size once.
    if (sum_.size() < samples) {
        sum_.resize(samples);
        converted_.resize(samples);
    }
    if (decoded_.size() < static_cast<size_t>(kDecodeBytes)) decoded_.resize(kDecodeBytes);
    std::fill_n(sum_.begin(), samples, 0);
    if (stream_ && !paused_) mixMusic(sum_.data(), frames);
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const size_t n = std::min(samples, v.clip->size() - v.at);
        const Sint16* from = v.clip->data() + v.at;
        for (size_t i = 0; i < n; ++i) sum_[i] += from[i];
        v.at += n;
        if (v.at >= v.clip->size()) v.clip.reset();
    }
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<Sint16>(std::clamp(sum_[i], -32768, 32767));
}

std::shared_ptr<const ClipSamples> decodeClip(SoundSource& source, std::string& error) {
    SDL_AudioStream* stream = streamFor(source);
    if (!stream) {
        error = SDL_GetError();
        return nullptr;
    }
    std::vector<Uint8> block(kDecodeBytes);
    for (int n; (n = source.read(block.data(), kDecodeBytes)) > 0;)
        SDL_AudioStreamPut(stream, block.data(), n);
    finish(stream, source);
    auto clip = std::make_shared<ClipSamples>(
        static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(Sint16));
    const int got =
        SDL_AudioStreamGet(stream, clip->data(), static_cast<int>(clip->size() * sizeof(Sint16)));
    clip->resize(static_cast<size_t>(std::max(got, 0)) / sizeof(Sint16));
    SDL_FreeAudioStream(stream);
    return clip;
}

}  // namespace platform::sdl
