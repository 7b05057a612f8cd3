/*
 * Turns raw GIF bytes and parser codes into what the decoder needs: a block kind for an extension,
 * wording for error messages, and the number of images in a file. The functions share no state.
 * The image count comes from a walk over the bytes that never calls the GIF library and
 * decompresses nothing, so it can run before any canvas exists.
 */
#include "platform/gif/internal/gif_blocks.h"

#include <gif_lib.h>

#include <cstring>

namespace platform {

namespace {

// The block starts with its own length byte, so an 11-character identifier makes 12 bytes. The
// size is tested first, which keeps the compares inside the vector and lets an empty block answer
// false.
bool isLoopingIdentifier(const std::vector<uint8_t>& block) {
    return block.size() == 12 && block[0] == 11 &&
           (std::memcmp(block.data() + 1, "NETSCAPE2.0", 11) == 0 ||
            std::memcmp(block.data() + 1, "ANIMEXTS1.0", 11) == 0);
}

}  // namespace

GifBlockKind gifExtensionKind(int label, const std::vector<uint8_t>& firstBlock) {
    switch (label) {
        case GRAPHICS_EXT_FUNC_CODE:
            return GifBlockKind::GraphicsControl;
        case COMMENT_EXT_FUNC_CODE:
            return GifBlockKind::Comment;
        case PLAINTEXT_EXT_FUNC_CODE:
            return GifBlockKind::PlainText;
        case APPLICATION_EXT_FUNC_CODE:
            return isLoopingIdentifier(firstBlock) ? GifBlockKind::LoopingApplicationExtension
                                                   : GifBlockKind::OtherApplicationExtension;
        default:
            return GifBlockKind::OtherApplicationExtension;
    }
}

const char* gifBlockName(GifBlockKind kind) {
    // There is no default label, so a compiler can warn about a kind left out; the return after
    // the switch serves values outside the enum.
    switch (kind) {
        case GifBlockKind::Header:
            return "header";
        case GifBlockKind::Palette:
            return "palette";
        case GifBlockKind::GraphicsControl:
            return "graphics control block";
        case GifBlockKind::ImageDescriptor:
            return "image descriptor";
        case GifBlockKind::Image:
            return "image";
        case GifBlockKind::Comment:
            return "comment";
        case GifBlockKind::PlainText:
            return "plain text block";
        case GifBlockKind::LoopingApplicationExtension:
            return "looping extension";
        case GifBlockKind::OtherApplicationExtension:
            return "application extension";
        case GifBlockKind::EndOfFile:
            return "end of file";
    }
    return "block";
}

const char* gifErrorReason(int code) {
    static constexpr struct {
        int code;
        const char* text;
    } kReasons[] = {
        {D_GIF_ERR_WRONG_RECORD, "a block starts with an unknown byte"},
        {D_GIF_ERR_IMAGE_DEFECT, "the compressed image data is corrupt"},
        {D_GIF_ERR_EOF_TOO_SOON, "the image data stops before the image is complete"},
        {D_GIF_ERR_DATA_TOO_BIG, "the image data is larger than the image"},
        {D_GIF_ERR_NOT_ENOUGH_MEM, "out of memory"},
    };
    // A code missing from the table, 0 included, gets the general text below.
    for (const auto& r : kReasons)
        if (r.code == code) return r.text;
    return "the data is malformed";
}

int countGifImages(const std::vector<uint8_t>& bytes) {
    const size_t size = bytes.size();
    // A colour table follows when the flags byte has its top bit; 3 << (n + 1) bytes.
    auto tableBytes = [](uint8_t flags) -> size_t {
        // Flags 0x80 give 3 << 1 = 6 bytes (2 colours), 0x87 gives 3 << 8 = 768 (256 colours).
        return (flags & 0x80) ? size_t{3} << ((flags & 7) + 1) : 0;
    };
    // Passes over a run of sub-blocks (length byte, data) up to its empty one.
    auto skipSubBlocks = [&](size_t at) {
        while (at < size && bytes[at] != 0) at += size_t{1} + bytes[at];
        return at + 1;
    };
    if (size < 13) return 0;
    size_t at = 13 + tableBytes(bytes[10]);  // header and logical screen descriptor
    int images = 0;
    while (at < size) {
        const uint8_t introducer = bytes[at];
        if (introducer == 0x2C) {  // image: descriptor, its table, code size, data
            // The descriptor takes 10 bytes with its introducer, and its flags are the last of
            // them. One cut short is not counted, while an image whose data is cut short is.
            if (at + 10 > size) break;
            ++images;
            at = skipSubBlocks(at + 10 + tableBytes(bytes[at + 9]) + 1);
        } else if (introducer == 0x21) {  // extension: label, then sub-blocks
            at = skipSubBlocks(at + 2);
        } else {  // the trailer, or damage
            break;
        }
    }
    return images;
}

}  // namespace platform
