/*
 * Tells a sound's format from its first bytes, not its file name, and hands back a reader that
 * gives out whole frames only. Both kinds start from a mapped file, but they part ways over its
 * lifetime: the Vorbis reader keeps the mapping for as long as it plays, while the WAV reader
 * keeps only the buffer SDL loaded. Each read moves the reader's position on, and there is no way
 * back to the start short of opening the file again.
 */
#include "platform/backends/sdl/sound_source.h"

#include <climits>
#include <cstring>

#include "platform/audio/ogg_vorbis.h"
#include "platform/backends/sdl/internal/mapped_file.h"

namespace platform::sdl {

namespace {

// Ogg Vorbis, decoded from the mapped file as it is read.
class VorbisSource : public SoundSource {
  public:
    VorbisSource(std::unique_ptr<MappedFile> file, std::unique_ptr<OggVorbisDecoder> decoder)
        : file_(std::move(file)), decoder_(std::move(decoder)) {}

    SDL_AudioFormat format() const override { return AUDIO_S16SYS; }
    int channels() const override { return decoder_->channels(); }
    int rate() const override { return decoder_->rate(); }
    int read(Uint8* out, int bytes) override {
        // Two bytes per 16-bit sample: stereo makes 4, so a request for 4099 bytes asks the
        // decoder for 1024 frames and can return at most 4096.
        const int frameBytes = 2 * decoder_->channels();
        return decoder_->read(reinterpret_cast<int16_t*>(out), bytes / frameBytes) * frameBytes;
    }

  private:
    // Must stay declared before decoder_: members are destroyed in reverse order, so the mapping
    // outlives the decoder.
    std::unique_ptr<MappedFile> file_;  // the decoder reads from it
    std::unique_ptr<OggVorbisDecoder> decoder_;
};

// RIFF WAVE, read whole by SDL.
class WavSource : public SoundSource {
  public:
    WavSource(const SDL_AudioSpec& spec, Uint8* samples, Uint32 length)
        : spec_(spec), samples_(samples), length_(length) {}
    ~WavSource() override { SDL_FreeWAV(samples_); }

    SDL_AudioFormat format() const override { return spec_.format; }
    int channels() const override { return spec_.channels; }
    int rate() const override { return spec_.freq; }
    int read(Uint8* out, int bytes) override {
        const int frame = static_cast<int>(SDL_AUDIO_BITSIZE(spec_.format) / 8 * spec_.channels);
        const Uint32 left = length_ - at_;
        Uint32 n = static_cast<Uint32>(bytes / frame * frame);
        // A tail shorter than a frame is never given out: with 4-byte frames and 10 bytes left
        // this gives 8, then 0, which reads as the end.
        if (n > left) n = left / frame * frame;
        std::memcpy(out, samples_ + at_, n);
        at_ += n;
        return static_cast<int>(n);
    }

  private:
    SDL_AudioSpec spec_;
    Uint8* samples_;
    Uint32 length_;
    Uint32 at_ = 0;
};

bool startsWith(const MappedFile& file, const char* magic, size_t at = 0) {
    const size_t n = std::strlen(magic);
    return file.size() >= at + n &&
           std::memcmp(static_cast<const char*>(file.data()) + at, magic, n) == 0;
}

}  // namespace

std::unique_ptr<SoundSource> SoundSource::open(const std::string& path, std::string& error) {
    auto file = std::make_unique<MappedFile>();
    if (!file->open(path, error)) return nullptr;
    // The WAV branch passes the size to SDL as an int.
    if (file->size() > static_cast<size_t>(INT_MAX)) {
        error = path + ": too long for a sound";
        return nullptr;
    }
    if (startsWith(*file, "OggS")) {
        std::string why;
        auto decoder =
            OggVorbisDecoder::open({static_cast<const uint8_t*>(file->data()), file->size()}, why);
        if (!decoder) {
            error = path + ": " + why;
            return nullptr;
        }
        return std::make_unique<VorbisSource>(std::move(file), std::move(decoder));
    }
    // Bytes 4 to 7 hold the RIFF chunk's size, so the form name is looked for at 8.
    if (startsWith(*file, "RIFF") && startsWith(*file, "WAVE", 8)) {
        SDL_RWops* in = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
        SDL_AudioSpec spec;
        Uint8* samples = nullptr;
        Uint32 length = 0;
        // The 1 makes SDL close `in` itself, on failure too.
        if (!in || !SDL_LoadWAV_RW(in, 1, &spec, &samples, &length)) {
            error = path + ": not a readable WAV file (" + SDL_GetError() + ")";
            return nullptr;
        }
        // WavSource::read divides by the frame size, which either case would make zero.
        if (spec.channels == 0 || SDL_AUDIO_BITSIZE(spec.format) < 8) {
            SDL_FreeWAV(samples);
            error = path + ": a WAV file without samples";
            return nullptr;
        }
        return std::make_unique<WavSource>(spec, samples, length);
    }
    error = path + ": neither Ogg Vorbis nor WAV";
    return nullptr;
}

}  // namespace platform::sdl
