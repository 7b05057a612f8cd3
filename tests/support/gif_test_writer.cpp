/*
 * Encodes a described GIF into a byte vector through giflib, so decoder tests can choose palettes,
 * disposal, interlacing and extension blocks. The screen descriptor goes first, then the optional
 * extensions, then the frames, and closing the encoder completes the stream. Failed giflib calls
 * become exceptions, and the encoder is closed on that path too. A separate helper edits finished
 * bytes to remove the global colour table.
 */
#include "support/gif_test_writer.h"

#include <gif_lib.h>

#include <stdexcept>

namespace gif_test {

namespace {

// giflib hands over the vector given to EGifOpen as UserData and expects the number of bytes
// written in return; a different count is taken as a failed write.
int writeToVector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Owns a colour map for the encoder, padded to a power of two entries (at least 2).
struct ColourMap {
    ColorMapObject* map = nullptr;
    explicit ColourMap(const std::vector<platform::Rgba>& colours) {
        // With no colours the map stays null, which tells the encoder to write no colour table.
        // Freeing a null map is harmless.
        if (colours.empty()) return;
        // GIF tables hold a power of two entries, and GifMakeMapObject refuses other sizes. Five
        // colours give 8 entries, the last three black.
        int size = 2;
        while (size < static_cast<int>(colours.size())) size *= 2;
        std::vector<GifColorType> padded(static_cast<size_t>(size), GifColorType{0, 0, 0});
        for (size_t i = 0; i < colours.size(); ++i)
            padded[i] = GifColorType{colours[i].r, colours[i].g, colours[i].b};
        map = GifMakeMapObject(size, padded.data());
    }
    ~ColourMap() { GifFreeMapObject(map); }
    ColourMap(const ColourMap&) = delete;
    ColourMap& operator=(const ColourMap&) = delete;
};

void check(int result, const char* what) {
    if (result == GIF_ERROR) throw std::runtime_error(std::string("test GIF writer: ") + what);
}

void putFrame(GifFileType* gif, const Frame& f) {
    // A graphics control block applies to the image that follows it, so it has to be written
    // before the image descriptor.
    if (f.withControl) {
        GraphicsControlBlock control{f.disposal, false, f.delay, f.transparent};
        GifByteType bytes[4];
        const size_t length = EGifGCBToExtension(&control, bytes);
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), bytes),
              "graphics control");
    }
    // The row slices below rely on this check; with too few indices they would run past the end of
    // the vector.
    if (f.indices.size() != static_cast<size_t>(f.width) * f.height)
        throw std::runtime_error("test GIF writer: wrong number of indices");
    ColourMap local(f.localPalette);
    check(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, local.map),
          "image descriptor");
    std::vector<int> order;
    if (f.interlaced) {
        // The encoder stores lines in the order it receives them, so the four interlace passes are
        // laid out here. For a height of 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = start[pass]; row < f.height; row += step[pass]) order.push_back(row);
    } else {
        for (int row = 0; row < f.height; ++row) order.push_back(row);
    }
    for (int row : order) {
        // EGifPutLine takes a pointer to mutable pixels, so each row is passed as a copy and the
        // frame stays untouched.
        std::vector<GifPixelType> line(f.indices.begin() + row * f.width,
                                       f.indices.begin() + (row + 1) * f.width);
        check(EGifPutLine(gif, line.data(), f.width), "image line");
    }
    // The encoder drops (without freeing) its copy of a local palette when the next
    // frame has none; free it here.
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
}

}  // namespace

std::vector<uint8_t> write(const File& file) {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, &writeToVector, &error);
    if (!gif) throw std::runtime_error("test GIF writer: open");
    // Selects GIF89a, the version that defines the extension blocks written below.
    EGifSetGifVersion(gif, true);
    try {
        ColourMap global(file.globalPalette);
        check(EGifPutScreenDesc(gif, file.width, file.height, 8, 0, global.map), "screen");
        if (file.looping) {
            check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "looping");
            check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "looping");
            // The sub-block id 1 is followed by a 16-bit little-endian loop count, where 0 means
            // repeat forever.
            const GifByteType loops[3] = {1, 0, 0};
            check(EGifPutExtensionBlock(gif, 3, loops), "looping");
            check(EGifPutExtensionTrailer(gif), "looping");
        }
        if (!file.otherApplication.empty()) {
            check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "application");
            // The block length is fixed at 11 bytes, so the name must supply that many; anything
            // longer is cut off.
            check(EGifPutExtensionBlock(gif, 11, file.otherApplication.data()), "application");
            check(EGifPutExtensionBlock(gif, 4, "data"), "application");
            check(EGifPutExtensionTrailer(gif), "application");
        }
        if (!file.comment.empty()) check(EGifPutComment(gif, file.comment.c_str()), "comment");
        if (file.plainText) {
            const GifByteType header[12] = {0, 0, 0, 0, 8, 8, 8, 8, 0, 1, 0, 0};
            check(EGifPutExtensionLeader(gif, PLAINTEXT_EXT_FUNC_CODE), "plain text");
            check(EGifPutExtensionBlock(gif, 12, header), "plain text");
            check(EGifPutExtensionBlock(gif, 2, "hi"), "plain text");
            check(EGifPutExtensionTrailer(gif), "plain text");
        }
        for (const Frame& f : file.frames) putFrame(gif, f);
    } catch (...) {
        // The result is ignored so that the caller sees the exception that stopped the encoding.
        EGifCloseFile(gif, &error);
        throw;
    }
    // Closing writes the trailer byte, so the vector is a complete GIF only after this call.
    check(EGifCloseFile(gif, &error), "close");
    return out;
}

std::vector<uint8_t> withoutGlobalPalette(std::vector<uint8_t> bytes) {
    if (bytes.size() < 13 || !(bytes[10] & 0x80)) return bytes;
    // The low three bits n stand for 2^(n+1) entries of three bytes each. With n = 1 that is 4
    // colours, and 3 << 2 gives 12 bytes.
    const size_t tableSize = 3u << ((bytes[10] & 7) + 1);
    // The flag must go together with the table, or a decoder would read the blocks that follow as
    // colours. The table starts at offset 13, after the 6-byte signature and the 7-byte screen
    // descriptor.
    bytes[10] = static_cast<uint8_t>(bytes[10] & 0x7f);
    bytes.erase(bytes.begin() + 13, bytes.begin() + 13 + static_cast<std::ptrdiff_t>(tableSize));
    return bytes;
}

Frame solid(int left, int top, int width, int height, uint8_t index) {
    Frame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    // One index per pixel is what putFrame demands, so a 3 by 2 frame gets six.
    f.indices.assign(static_cast<size_t>(width) * height, index);
    return f;
}

}  // namespace gif_test
