/*
 * Adds one streamed track and the playing clips into a buffer of ints, then clamps the sums to 16
 * bits for the output. The calls that change what plays take lock_, and mix() holds the same lock
 * throughout, so a change lands between two mixes. The end of a track comes back through the
 * atomic ended_, which is read without the lock.
 */
#include "platform/backends/sdl/sound_mixer.h"

#include <algorithm>

namespace platform::sdl {

void SoundMixer::playMusic(std::unique_ptr<SoundOutputReader> track) {
    std::unique_lock hold(lock_);
    std::swap(track_, track);
    paused_ = false;
    // Cleared under the lock, so an end not yet taken is never credited to the new track.
    ended_.store(false);
    hold.unlock();
    track.reset();  // the old one is closed outside the lock
}

void SoundMixer::setPaused(bool paused) {
    std::lock_guard hold(lock_);
    paused_ = paused;
}

void SoundMixer::stopMusic() {
    playMusic(nullptr);
}

bool SoundMixer::takeMusicEnded() {
    return ended_.exchange(false);
}

void SoundMixer::playClip(std::shared_ptr<const ClipSamples> clip, int percent) {
    if (!clip || clip->empty()) return;
    std::lock_guard hold(lock_);
    Voice* slot = &voices_[0];
    // The first free voice wins; with none free, slot ends on the smallest start number, the
    // oldest clip.
    for (Voice& v : voices_) {
        if (!v.clip) {
            slot = &v;
            break;
        }
        if (v.started < slot->started) slot = &v;
    }
    *slot = Voice{std::move(clip), 0, ++clipsStarted_, std::clamp(percent, 0, 100)};
}

void SoundMixer::setMusicVolume(int percent) {
    std::lock_guard hold(lock_);
    musicVolume_ = std::clamp(percent, 0, 100);
}

void SoundMixer::mix(Sint16* out, int frames) {
    const size_t samples = static_cast<size_t>(frames) * kOutputChannels;
    std::lock_guard hold(lock_);
    // The scratch grows to the output's buffer size once.
    if (sum_.size() < samples) {
        sum_.resize(samples);
        music_.resize(samples);
    }
    std::fill_n(sum_.begin(), samples, 0);
    if (track_ && !paused_) {
        const int got = track_->read(music_.data(), frames);
        const size_t n = static_cast<size_t>(got) * kOutputChannels;
        if (musicVolume_ == 100) {
            for (size_t i = 0; i < n; ++i) sum_[i] += music_[i];
        } else {
            for (size_t i = 0; i < n; ++i) sum_[i] += music_[i] * musicVolume_ / 100;
        }
        // A short read means the track is over, and its last frames are already in the sum. A
        // track ending exactly with the buffer is noticed at the next mix, which reads 0 frames.
        if (got < frames) {
            track_.reset();
            ended_.store(true);
        }
    }
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        // A voice is freed as soon as it reaches its clip's end, so this subtraction cannot wrap.
        const size_t n = std::min(samples, v.clip->size() - v.at);
        const Sint16* from = v.clip->data() + v.at;
        if (v.percent == 100) {
            for (size_t i = 0; i < n; ++i) sum_[i] += from[i];
        } else {
            for (size_t i = 0; i < n; ++i) sum_[i] += from[i] * v.percent / 100;
        }
        v.at += n;
        if (v.at >= v.clip->size()) v.clip.reset();
    }
    // Loud sounds may add up past 16 bits: 30000 + 10000 is written as 32767 instead of wrapping
    // to a negative sample.
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<Sint16>(std::clamp(sum_[i], -32768, 32767));
}

std::shared_ptr<const ClipSamples> decodeClip(std::unique_ptr<SoundSource> source,
                                              std::string& error) {
    auto reader = SoundOutputReader::open(std::move(source), error);
    if (!reader) return nullptr;
    auto clip = std::make_shared<ClipSamples>();
    constexpr int kBlock = 4096;
    // A block that is not full ends the loop: 10000 frames arrive as 4096, 4096 and 1808.
    for (int got = kBlock; got == kBlock;) {
        const size_t at = clip->size();
        clip->resize(at + kBlock * kOutputChannels);
        got = reader->read(clip->data() + at, kBlock);
        clip->resize(at + static_cast<size_t>(got) * kOutputChannels);
    }
    return clip;
}

}  // namespace platform::sdl
