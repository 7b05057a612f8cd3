/*
 * Turns a source of some other format into output frames by pulling: read() runs the resampler,
 * which asks nextFrame() for one frame at a time, and nextFrame() decodes more of the source only
 * when the SDL stream has nothing converted to give. The reader owns both the source and the
 * stream.
 */
#include "platform/backends/sdl/sound_output_reader.h"

#include <algorithm>

namespace platform::sdl {

namespace {

// Bytes of source samples decoded at a time, and samples converted at a time.
constexpr int kDecodeBytes = 8192;
constexpr size_t kConvertedSamples = 4096;

}  // namespace

std::unique_ptr<SoundOutputReader> SoundOutputReader::open(std::unique_ptr<SoundSource> source,
                                                           std::string& error) {
    // `error` is left as it is, so a reason already written by SoundSource::open stays.
    if (!source) return nullptr;
    // Only the format and the channels change here; the rate stays the source's.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(source->format(), static_cast<Uint8>(source->channels()), source->rate(),
                           AUDIO_S16SYS, kOutputChannels, source->rate());
    if (!stream) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SoundOutputReader>(new SoundOutputReader(std::move(source), stream));
}

// The rate is asked of source_, since the parameter is already moved from; this needs source_ to
// be declared before resampler_.
SoundOutputReader::SoundOutputReader(std::unique_ptr<SoundSource> source, SDL_AudioStream* stream)
    : source_(std::move(source)),
      stream_(stream),
      resampler_(source_->rate(), kOutputRate),
      decoded_(kDecodeBytes) {
    frames_.reserve(kConvertedSamples);
}

SoundOutputReader::~SoundOutputReader() {
    SDL_FreeAudioStream(stream_);
}

bool SoundOutputReader::nextFrame(Sint16* frame) {
    while (at_ + kOutputChannels > frames_.size()) {
        frames_.resize(kConvertedSamples);  // within the room it was made with
        const int got = SDL_AudioStreamGet(stream_, frames_.data(),
                                           static_cast<int>(kConvertedSamples * sizeof(Sint16)));
        // A negative result, SDL's error, counts as no samples; otherwise 8192 bytes make 4096
        // samples, or 2048 frames.
        frames_.resize(static_cast<size_t>(std::max(got, 0)) / sizeof(Sint16));
        at_ = 0;
        if (!frames_.empty()) continue;
        // Tested only once the stream came up empty, so the samples released by the flush are
        // still played.
        if (drained_) return false;
        const int n = source_->read(decoded_.data(), kDecodeBytes);
        // A failed put ends the sound just as the source's end does. The flush makes the stream
        // give out what it was holding back for more input.
        if (n <= 0 || SDL_AudioStreamPut(stream_, decoded_.data(), n) != 0) {
            SDL_AudioStreamFlush(stream_);
            drained_ = true;
        }
    }
    frame[0] = frames_[at_];
    frame[1] = frames_[at_ + 1];
    at_ += kOutputChannels;
    return true;
}

int SoundOutputReader::read(Sint16* out, int frames) {
    return resampler_.run(out, frames, [this](Sint16* frame) { return nextFrame(frame); });
}

}  // namespace platform::sdl
