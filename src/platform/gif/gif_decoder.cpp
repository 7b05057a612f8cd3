#include "platform/gif/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gif/gif_canvas.h"
#include "platform/gif/internal/gif_blocks.h"

namespace platform {

namespace {

// Colour indices decoded per parser call (whole rows, at least one).
constexpr int kRowsBufferPixels = 65536;

// A graphics control block applies to the next image only.
struct FrameControl {
    int delayHundredths = 0;
    int transparentIndex = -1;
    int disposal = kGifDisposeNone;
};

}  // namespace

float gifDelaySeconds(int hundredths) {
    if (hundredths <= 1) return 0.1f;
    return static_cast<float>(hundredths) * 10.0f / 1000.0f;
}

struct GifDecoder::State {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    bool ranOut = false;  // a read asked for more than was left

    GifFileType* gif = nullptr;
    GifBlockKind kind = GifBlockKind::Header;
    bool paletteIsLocal = false;
    std::string error;
    int width = 0, height = 0;
    int frames = 0;  // image descriptors taken in so far

    // The extension the decoder stands on: its first sub-block (length byte first) and
    // whether its terminating empty sub-block has been read.
    std::vector<uint8_t> extensionFirst;
    bool extensionDone = true;

    FrameControl control;
    bool controlSinceImage = false;
    GifCanvas canvas;
    std::vector<uint8_t> line;

    static int readFromMemory(GifFileType* file, GifByteType* out, int length);

    void closeParser();
    bool fail(const std::string& what, int code);
    bool fail(const std::string& what) { return fail(what, gif ? gif->Error : 0); }
    std::string frameName() const { return "frame " + std::to_string(frames); }

    bool open();
    // Fails the opening with `error` set: the screen size is forgotten, the parser closed.
    bool refuse() {
        width = height = 0;
        closeParser();
        return false;
    }
    bool advance();
    bool finishExtension(std::string* text);
    bool takeInGraphicsControl();
    bool takeInImageDescriptor();
    bool drawImage();
    bool skip();
    std::string notAvailable(const char* operation) const;
};

int GifDecoder::State::readFromMemory(GifFileType* file, GifByteType* out, int length) {
    auto* s = static_cast<State*>(file->UserData);
    if (!s || length <= 0) return 0;
    const size_t wanted = static_cast<size_t>(length);
    const size_t count = std::min(wanted, s->bytes.size() - s->pos);
    if (count > 0) std::memcpy(out, s->bytes.data() + s->pos, count);
    s->pos += count;
    if (count < wanted) s->ranOut = true;
    return static_cast<int>(count);
}

void GifDecoder::State::closeParser() {
    if (!gif) return;
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
    gif = nullptr;
}

// Every error result of the parser counts, whatever its code: some are returned with
// the code left at 0.
bool GifDecoder::State::fail(const std::string& what, int code) {
    std::string reason;
    if (ranOut) {
        reason = "the file ends too soon";
    } else {
        reason = gifErrorReason(code);
    }
    error = "damaged GIF: " + what + " (at byte " + std::to_string(pos) + " of " +
            std::to_string(bytes.size()) + "): " + reason;
    closeParser();
    return false;
}

bool GifDecoder::State::open() {
    if (bytes.empty()) {
        error = "not a GIF file: it is empty";
        return false;
    }
    if (bytes.size() < 3 || std::memcmp(bytes.data(), "GIF", 3) != 0) {
        error = "not a GIF file: it does not start with \"GIF\"";
        return false;
    }
    int code = 0;
    gif = DGifOpen(this, &State::readFromMemory, &code);
    if (!gif) return fail("header and logical screen descriptor", code);
    width = gif->SWidth;
    height = gif->SHeight;
    if (width <= 0 || height <= 0 || width > kGifMaxScreenSide || height > kGifMaxScreenSide ||
        int64_t{width} * height > kGifMaxScreenPixels) {
        error = "unsupported GIF: logical screen of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels (each side must be 1 to " +
                std::to_string(kGifMaxScreenSide) + ", at most " +
                std::to_string(kGifMaxScreenPixels) + " pixels in all)";
        return refuse();
    }
    // Every frame becomes a texture of the whole screen: the file's frames are counted
    // (without decoding them) and refused here, before anything is allocated for them.
    const int images = countGifImages(bytes);
    const int64_t decoded = int64_t{images} * width * height * 4;
    if (images > kGifMaxFrames) {
        error = "unsupported GIF: " + std::to_string(images) + " frames (at most " +
                std::to_string(kGifMaxFrames) + ")";
        return refuse();
    }
    if (decoded > kGifMaxDecodedBytes) {
        error = "unsupported GIF: " + std::to_string(images) + " frames of " +
                std::to_string(width) + " x " + std::to_string(height) + " pixels decode to " +
                std::to_string(decoded >> 20) + " MiB (at most " +
                std::to_string(kGifMaxDecodedBytes >> 20) + " MiB)";
        return refuse();
    }
    kind = GifBlockKind::Header;
    return true;
}

// Reads the introducer of the next block (and, for an extension, its label and first
// sub-block) and sets `kind`. Reaching the trailer closes the parser.
bool GifDecoder::State::advance() {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    const std::string where =
        frames == 0 ? "the block before the first frame" : "the block after " + frameName();
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return fail(where);
    switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            kind = GifBlockKind::ImageDescriptor;
            return true;
        case TERMINATE_RECORD_TYPE:
            kind = GifBlockKind::EndOfFile;
            closeParser();
            return true;
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* first = nullptr;
            if (DGifGetExtension(gif, &code, &first) == GIF_ERROR) return fail(where);
            if (first)
                extensionFirst.assign(first, first + 1 + first[0]);
            else
                extensionFirst.clear();
            extensionDone = first == nullptr;
            kind = gifExtensionKind(code, extensionFirst);
            return true;
        }
        default:
            return fail(where, D_GIF_ERR_WRONG_RECORD);
    }
}

// Reads the rest of the current extension's sub-blocks, appending them to `text`.
bool GifDecoder::State::finishExtension(std::string* text) {
    if (text && !extensionFirst.empty())
        text->append(reinterpret_cast<const char*>(extensionFirst.data()) + 1, extensionFirst[0]);
    while (!extensionDone) {
        GifByteType* block = nullptr;
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
            const std::string where =
                frames == 0 ? " before the first frame" : " after " + frameName();
            return fail(std::string(gifBlockName(kind)) + where);
        }
        if (!block)
            extensionDone = true;
        else if (text)
            text->append(reinterpret_cast<const char*>(block) + 1, block[0]);
    }
    return true;
}

bool GifDecoder::State::takeInGraphicsControl() {
    // A block shorter than the four bytes GIF defines carries nothing usable.
    if (extensionFirst.size() >= 5 && extensionFirst[0] >= 4) {
        const uint8_t packed = extensionFirst[1];
        const int disposal = (packed >> 2) & 7;
        control.disposal = disposal <= kGifDisposePrevious ? disposal : kGifDisposeNone;
        control.delayHundredths = extensionFirst[2] | (extensionFirst[3] << 8);
        control.transparentIndex = (packed & 1) ? extensionFirst[4] : -1;
        controlSinceImage = true;
    }
    return finishExtension(nullptr);
}

bool GifDecoder::State::takeInImageDescriptor() {
    ++frames;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return fail(frameName() + " image descriptor");
    if (!controlSinceImage) control = FrameControl{};
    paletteIsLocal = gif->Image.ColorMap != nullptr;
    kind = paletteIsLocal ? GifBlockKind::Palette : GifBlockKind::Image;
    return true;
}

// Decodes the current image onto the canvas; leaves the parser after its last sub-block.
bool GifDecoder::State::drawImage() {
    const GifImageDesc& image = gif->Image;
    const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0) {
        error = "damaged GIF: " + frameName() + " has neither a local nor a global palette";
        closeParser();
        return false;
    }
    std::array<Rgba, 256> palette{};
    const size_t colours = std::min<size_t>(static_cast<size_t>(map->ColorCount), palette.size());
    for (size_t i = 0; i < colours; ++i)
        palette[i] = Rgba{map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 255};

    if (canvas.empty()) canvas.reset(width, height);
    canvas.beginFrame(GifFrameArea{image.Left, image.Top, image.Width, image.Height},
                      control.disposal, std::span<const Rgba>(palette.data(), colours),
                      control.transparentIndex);
    controlSinceImage = false;

    const std::string where = frameName() + " image data";
    if (image.Width <= 0 || image.Height <= 0) {
        // No pixels to decode, but the data sub-blocks still have to be passed over.
        int codeSize = 0;
        GifByteType* block = nullptr;
        if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return fail(where);
        while (block)
            if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return fail(where);
        return true;
    }
    // Rows come in file order: top to bottom, or in four interlaced passes (every 8th
    // row from 0, every 8th from 4, every 4th from 2, every 2nd from 1). Many rows are
    // decoded per call, as the parser's cost per call is not small against one row.
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    int pass = 0, row = 0;
    const int rowsPerCall = std::clamp(kRowsBufferPixels / image.Width, 1, image.Height);
    line.resize(static_cast<size_t>(image.Width) * rowsPerCall);
    for (int remaining = image.Height; remaining > 0;) {
        const int rows = std::min(rowsPerCall, remaining);
        if (DGifGetLine(gif, line.data(), image.Width * rows) == GIF_ERROR) return fail(where);
        for (int k = 0; k < rows; ++k) {
            while (row >= image.Height && pass < 3) {  // next interlaced pass
                ++pass;
                row = kStart[pass];
            }
            canvas.putRow(row, line.data() + static_cast<size_t>(k) * image.Width);
            row += image.Interlace ? kStep[pass] : 1;
        }
        remaining -= rows;
    }
    return true;
}

// Passes over the current block, taking in what later blocks depend on.
bool GifDecoder::State::skip() {
    switch (kind) {
        case GifBlockKind::Header:
            if (gif->SColorMap) {
                paletteIsLocal = false;
                kind = GifBlockKind::Palette;
                return true;
            }
            return advance();
        case GifBlockKind::Palette:
            if (paletteIsLocal) {
                kind = GifBlockKind::Image;
                return true;
            }
            return advance();
        case GifBlockKind::ImageDescriptor:
            return takeInImageDescriptor();
        case GifBlockKind::Image:
            return drawImage() && advance();
        case GifBlockKind::GraphicsControl:
            return takeInGraphicsControl() && advance();
        case GifBlockKind::PlainText:
            // Plain text is a graphic of its own: the pending control was meant for it.
            control = FrameControl{};
            controlSinceImage = false;
            return finishExtension(nullptr) && advance();
        case GifBlockKind::Comment:
        case GifBlockKind::LoopingApplicationExtension:
        case GifBlockKind::OtherApplicationExtension:
            return finishExtension(nullptr) && advance();
        case GifBlockKind::EndOfFile:
            return true;
    }
    return true;
}

std::string GifDecoder::State::notAvailable(const char* operation) const {
    if (!error.empty()) return error;
    if (!gif) return std::string(operation) + ": the GIF decoder is closed";
    return std::string(operation) + ": the decoder stands on the " + gifBlockName(kind);
}

GifDecoder::GifDecoder(std::vector<uint8_t> bytes) : s_(std::make_unique<State>()) {
    s_->bytes = std::move(bytes);
    s_->open();
}

GifDecoder::~GifDecoder() {
    close();
}

bool GifDecoder::ok() const {
    return s_->error.empty();
}
const std::string& GifDecoder::error() const {
    return s_->error;
}
bool GifDecoder::hasMoreData() const {
    return s_->gif != nullptr;
}
GifBlockKind GifDecoder::currentBlock() const {
    return s_->kind;
}
int GifDecoder::width() const {
    return s_->width;
}
int GifDecoder::height() const {
    return s_->height;
}
float GifDecoder::frameDelay() const {
    return gifDelaySeconds(s_->control.delayHundredths);
}
void GifDecoder::close() {
    s_->closeParser();
}

GifImageResult GifDecoder::readImage() {
    GifImageResult result;
    if (!s_->gif || s_->kind != GifBlockKind::Image) {
        result.error = s_->notAvailable("read image");
        return result;
    }
    const float delay = frameDelay();
    if (!s_->drawImage()) {
        result.error = s_->error;
        return result;
    }
    result.canvas = &s_->canvas;
    result.delaySeconds = delay;
    s_->advance();  // a failure here shows in ok() and error(); this frame stays good
    return result;
}

GifCommentResult GifDecoder::readComment() {
    GifCommentResult result;
    if (!s_->gif || s_->kind != GifBlockKind::Comment) {
        result.error = s_->notAvailable("read comment");
        return result;
    }
    if (!s_->finishExtension(&result.text)) {
        result.text.clear();
        result.error = s_->error;
        return result;
    }
    s_->advance();  // a failure here shows in ok() and error(); this comment stays good
    return result;
}

Status GifDecoder::skipBlock() {
    Status status;
    if (!s_->gif) {
        if (s_->kind != GifBlockKind::EndOfFile || !s_->error.empty())
            status.error = s_->notAvailable("skip block");
        return status;
    }
    if (!s_->skip()) status.error = s_->error;
    return status;
}

}  // namespace platform
