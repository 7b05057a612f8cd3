/*
 * Encodes frames to GIF bytes in memory through giflib. encodeGif reduces all pictures to one
 * palette, lets planFrames choose the rectangles, and writes the result with a Writer. The cost
 * function given to planFrames encodes each candidate with a short-lived Writer of its own, so
 * choices rest on real compressed sizes. A Writer emits the screen and palette on construction,
 * then takes the looping and comment extensions, the frames and finally finish, in that order.
 */
#include "gif_encode.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "frame_plan.h"
#include "palette.h"

namespace emotes {

namespace {

// giflib calls this for its output; UserData is the vector given to EGifOpen. Returning the full
// length reports that everything was written.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

void check(int result, const char* what) {
    if (result == GIF_ERROR) throw std::runtime_error(std::string("GIF encoder failed: ") + what);
}

// Writes a whole file: screen, looping extension, comment, then the frames.
class Writer {
  public:
    Writer(int width, int height, const std::vector<Rgb8>& palette) {
        std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
        for (size_t i = 0; i < palette.size() && i < colours.size(); ++i)
            colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
        // giflib accepts only colour maps whose size is a power of two, so 5 colours become 8; the
        // spare entries stay black.
        int size = 2;
        while (size < static_cast<int>(palette.size())) size *= 2;
        map_ = GifMakeMapObject(size, colours.data());
        int error = 0;
        gif_ = EGifOpen(&bytes_, &appendBytes, &error);
        if (!gif_ || !map_) {
            // A constructor that throws does not run the destructor, so the handles must be freed
            // here.
            release();
            throw std::runtime_error("GIF encoder could not start");
        }
        // Must come before the screen descriptor, since the version is written with it; the
        // extensions used below need the newer format.
        EGifSetGifVersion(gif_, true);
        guard(EGifPutScreenDesc(gif_, width, height, 8, 0, map_), "screen");
    }
    ~Writer() { release(); }
    // gif_ holds the address of bytes_, so a copy would write into the wrong vector.
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void looping() {
        guard(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "looping");
        guard(EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0"), "looping");
        // Sub-block number 1, then a 16-bit repeat count, low byte first, where 0 means endless.
        const GifByteType forever[3] = {1, 0, 0};
        guard(EGifPutExtensionBlock(gif_, 3, forever), "looping");
        guard(EGifPutExtensionTrailer(gif_), "looping");
    }
    void comment(const std::string& text) { guard(EGifPutComment(gif_, text.c_str()), "comment"); }
    void frame(const StoredFrame& f) {
        // The last value makes index 0 transparent, matching the palette's reserved entry. This
        // block applies to the image that follows it, so it goes first.
        GraphicsControlBlock control{f.disposal, false, f.delay, 0};
        GifByteType bytes[4];
        const size_t length = EGifGCBToExtension(&control, bytes);
        guard(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), bytes),
              "control");
        const int w = f.area.width();
        guard(EGifPutImageDesc(gif_, f.area.left, f.area.top, w, f.area.height(), false, nullptr),
              "image");
        std::vector<GifPixelType> line(static_cast<size_t>(w));
        for (int y = 0; y < f.area.height(); ++y) {
            std::copy_n(f.indices.begin() + static_cast<std::ptrdiff_t>(y) * w, w, line.begin());
            guard(EGifPutLine(gif_, line.data(), w), "line");
        }
    }
    size_t size() const { return bytes_.size(); }
    std::vector<uint8_t> finish() {
        int error = 0;
        GifFileType* gif = gif_;
        // Give up the pointer before closing, so that the destructor does not close it again if
        // check throws. Closing writes the trailer, so the bytes are moved out only afterwards.
        gif_ = nullptr;
        check(EGifCloseFile(gif, &error), "close");
        return std::move(bytes_);
    }

  private:
    // Frees everything before throwing, because the constructor calls this too. release leaves
    // null pointers, so the destructor may run it again.
    void guard(int result, const char* what) {
        if (result == GIF_ERROR) {
            release();
            check(result, what);
        }
    }
    void release() {
        int error = 0;
        if (gif_) EGifCloseFile(gif_, &error);
        gif_ = nullptr;
        GifFreeMapObject(map_);
        map_ = nullptr;
    }

    std::vector<uint8_t> bytes_;
    ColorMapObject* map_ = nullptr;
    GifFileType* gif_ = nullptr;
};

}  // namespace

std::vector<uint8_t> encodeGif(const std::vector<Frame>& frames, const std::string& comment) {
    if (frames.empty()) throw std::runtime_error("no frames");
    std::vector<const Picture*> pictures;
    std::vector<int> delays;
    for (const Frame& f : frames) {
        pictures.push_back(&f.picture);
        delays.push_back(f.delay);
    }
    const Quantised q = quantise(pictures);
    const int width = q.pictures[0].width, height = q.pictures[0].height;
    // What a frame costs: its bytes in a file of its own, less the file's fixed part.
    const size_t fixed = Writer(width, height, q.palette).size();
    auto cost = [&](const StoredFrame& f) {
        Writer w(width, height, q.palette);
        w.frame(f);
        return w.size() - fixed;
    };
    const std::vector<StoredFrame> stored = planFrames(q.pictures, delays, cost);

    Writer out(width, height, q.palette);
    out.looping();
    if (!comment.empty()) out.comment(comment);
    // Setting the variable to any value, even an empty one, turns on the report.
    const bool verbose = std::getenv("MAKE_EMOTES_VERBOSE") != nullptr;
    for (const StoredFrame& f : stored) {
        const size_t before = out.size();
        out.frame(f);
        if (verbose)
            std::fprintf(stderr, "  frame at %d,%d size %dx%d disposal %d: %zu bytes\n",
                         f.area.left, f.area.top, f.area.width(), f.area.height(), f.disposal,
                         out.size() - before);
    }
    return out.finish();
}

}  // namespace emotes
