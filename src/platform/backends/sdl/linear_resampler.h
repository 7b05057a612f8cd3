// Changes the rate of interleaved 16-bit stereo samples by drawing straight lines
// between neighbouring frames: a few operations a sample, where SDL's own resampler
// (a windowed sinc) costs the game more than decoding its music. Good enough for the
// game's tracks, which hold nothing above a quarter of the output rate.
#pragma once

#include <SDL.h>

namespace platform::sdl {

class LinearResampler {
  public:
    static constexpr int kChannels = 2;

    LinearResampler(int fromRate, int toRate)
        : step_(static_cast<double>(fromRate) / static_cast<double>(toRate)) {}

    // Writes up to `frames` output frames into `out`, taking input frames from
    // `next(Sint16* frame)` (false when there are no more) as it needs them. Returns the
    // frames written: fewer than asked only once the input has run out. N input frames
    // come out as N times the rate ratio, the last one held to the end.
    template <class Next>
    int run(Sint16* out, int frames, Next&& next) {
        if (!primed_) {
            if (!next(prev_)) return 0;
            takeNext(next);
            primed_ = true;
        }
        int written = 0;
        while (written < frames) {
            while (at_ >= 1.0) {
                if (!haveNext_) return written;  // past the last frame
                prev_[0] = next_[0];
                prev_[1] = next_[1];
                takeNext(next);
                at_ -= 1.0;
            }
            const float t = static_cast<float>(at_);
            for (int c = 0; c < kChannels; ++c)
                out[written * kChannels + c] = static_cast<Sint16>(
                    static_cast<float>(prev_[c]) + static_cast<float>(next_[c] - prev_[c]) * t);
            ++written;
            at_ += step_;
        }
        return written;
    }

  private:
    template <class Next>
    void takeNext(Next& next) {
        haveNext_ = next(next_);
        if (!haveNext_) {
            next_[0] = prev_[0];
            next_[1] = prev_[1];
        }
    }

    double step_;
    double at_ = 0;  // where between prev_ and next_ the next output frame lies
    Sint16 prev_[kChannels] = {0, 0}, next_[kChannels] = {0, 0};
    bool primed_ = false, haveNext_ = false;
};

}  // namespace platform::sdl
