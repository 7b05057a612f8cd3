/*
 * Recognises a sound file by its first bytes, not by its name, and wraps it in a source that hands
 * out whole interleaved frames. SoundSource::open maps the file; a Vorbis source keeps that
 * mapping for as long as it decodes, while a WAV source keeps only the samples SDL loaded from it.
 * Formats that would make a frame zero bytes long are refused in open, because both read() methods
 * divide by the channel count or the frame size.
 */
#include "platform/backends/sdl/sound_source.h"

#include <climits>
#include <cstring>

#include "platform/backends/sdl/internal/mapped_file.h"
#include "platform/backends/sdl/vorbis_api.h"

namespace platform::sdl {

namespace {

// Ogg Vorbis, decoded from the mapped file as it is read.
class VorbisSource : public SoundSource {
  public:
    VorbisSource(std::unique_ptr<MappedFile> file, stb_vorbis* decoder)
        : file_(std::move(file)), decoder_(decoder), info_(stb_vorbis_get_info(decoder)) {}
    // The body runs before the members are destroyed, so the decoder is closed while the mapping
    // it reads from still exists.
    ~VorbisSource() override { stb_vorbis_close(decoder_); }

    SDL_AudioFormat format() const override { return AUDIO_S16SYS; }
    int channels() const override { return info_.channels; }
    int rate() const override { return static_cast<int>(info_.sample_rate); }
    int read(Uint8* out, int bytes) override {
        // Rounded down to whole frames: 8192 bytes are 4096 shorts, of which six channels use
        // 4092. The decoder takes its room in shorts but returns frames per channel, hence the
        // multiplication back to bytes below.
        const int shorts = bytes / 2 / info_.channels * info_.channels;
        const int frames = stb_vorbis_get_samples_short_interleaved(
            decoder_, info_.channels, reinterpret_cast<short*>(out), shorts);
        return frames * info_.channels * 2;
    }

  private:
    std::unique_ptr<MappedFile> file_;  // the decoder reads from it
    stb_vorbis* decoder_;
    stb_vorbis_info info_;
};

// RIFF WAVE, read whole by SDL.
class WavSource : public SoundSource {
  public:
    // Takes over `samples`, which must come from SDL's WAV loader, as the destructor frees it with
    // SDL_FreeWAV.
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
        // A tail shorter than a frame is never handed out: with 10 bytes left and 4-byte frames
        // this gives 8, and the next call gives 0, which ends the sound.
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
    // The size is compared first, so a file shorter than the magic is not read past its end.
    return file.size() >= at + n &&
           std::memcmp(static_cast<const char*>(file.data()) + at, magic, n) == 0;
}

}  // namespace

std::unique_ptr<SoundSource> SoundSource::open(const std::string& path, std::string& error) {
    auto file = std::make_unique<MappedFile>();
    if (!file->open(path, error)) return nullptr;
    // The decoder and SDL both take the length as an int, so the casts below rely on this limit.
    if (file->size() > static_cast<size_t>(INT_MAX)) {
        error = path + ": too long for a sound";
        return nullptr;
    }
    if (startsWith(*file, "OggS")) {
        int code = 0;
        stb_vorbis* decoder =
            stb_vorbis_open_memory(static_cast<const unsigned char*>(file->data()),
                                   static_cast<int>(file->size()), &code, nullptr);
        if (!decoder) {
            error = path + ": not a readable Ogg Vorbis stream (decoder error " +
                    std::to_string(code) + ")";
            return nullptr;
        }
        if (stb_vorbis_get_info(decoder).channels <= 0) {
            // No VorbisSource owns the decoder yet, so it is closed by hand.
            stb_vorbis_close(decoder);
            error = path + ": an Ogg Vorbis stream without channels";
            return nullptr;
        }
        // Moving the pointer leaves the mapping where it is, so the address given to the decoder
        // stays valid.
        return std::make_unique<VorbisSource>(std::move(file), decoder);
    }
    // RIFF also holds other kinds of data; the kind stands at byte 8, after the tag and a 4-byte
    // size.
    if (startsWith(*file, "RIFF") && startsWith(*file, "WAVE", 8)) {
        SDL_RWops* in = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
        SDL_AudioSpec spec;
        Uint8* samples = nullptr;
        Uint32 length = 0;
        // The 1 makes SDL close `in` whether or not the load succeeds, so neither path closes it
        // here.
        if (!in || !SDL_LoadWAV_RW(in, 1, &spec, &samples, &length)) {
            error = path + ": not a readable WAV file (" + SDL_GetError() + ")";
            return nullptr;
        }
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
