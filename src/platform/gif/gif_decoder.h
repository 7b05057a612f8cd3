// A GIF decoder (GIF87a and GIF89a) that walks a whole file held in memory block by
// block and delivers each image as a complete logical-screen canvas of RGBA colours.
//
// Typical use, one frame list per file:
//
//     GifDecoder gif(std::move(bytes));
//     while (gif.hasMoreData()) {
//         if (gif.currentBlock() == GifBlockKind::Image) {
//             GifImageResult frame = gif.readImage();
//             if (!frame.ok()) break;
//             texture.setPixels(frame.canvas->rgba());  // copy now: the canvas is reused
//             delays.push_back(frame.delaySeconds);
//         } else if (!gif.skipBlock().ok()) {
//             break;
//         }
//     }
//     if (!gif.ok()) report(gif.error());  // frames taken so far stay good
//
// Nothing here throws on bad input: a file that is not a GIF or is damaged puts the
// decoder into a failed state with a message that says what was wrong and where. The
// decoder is closed (its parser released) when it reaches the end of the file, when it
// fails, on close() and on destruction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/status.h"
#include "platform/core/texture.h"
#include "platform/gif/gif_canvas.h"

namespace platform {

// Limits far above any emote (128 x 128 pixels, about 20 frames). A reader makes a
// texture of the whole logical screen, 4 bytes a pixel, for every frame, so these bound
// what a small file can make it hold. A file past one is refused when it is opened,
// before any frame is decoded or allocated.
inline constexpr int kGifMaxScreenSide = 8192;                        // pixels, each side
inline constexpr int64_t kGifMaxScreenPixels = int64_t{2048} * 2048;  // width x height
inline constexpr int kGifMaxFrames = 1000;                            // images in one file
inline constexpr int64_t kGifMaxDecodedBytes = int64_t{256} << 20;    // frames x screen x 4

// The kind of the block the decoder stands on. The global Palette follows the Header, a
// local one its ImageDescriptor (each is read together with the block before it). An
// extension with a label GIF does not define is reported as OtherApplicationExtension.
enum class GifBlockKind {
    Header,
    Palette,
    GraphicsControl,
    ImageDescriptor,
    Image,
    Comment,
    PlainText,
    LoopingApplicationExtension,
    OtherApplicationExtension,
    EndOfFile,
};

// Display time in seconds of a GIF delay given in hundredths of a second: d > 1 gives
// d / 100 s; 0 and 1 (which many files use to mean "as fast as possible") give 0.1 s.
float gifDelaySeconds(int hundredths);

// Outcome of readImage().
struct GifImageResult : Status {
    // The whole canvas (rgba(): width() * height() colours, rows from the bottom of the
    // picture to the top; or its palette indices while it is indexed). Null on failure.
    // Owned by the decoder and overwritten by the next image: valid until the next
    // readImage() or skipBlock() of an image, or the decoder's destruction.
    GifCanvas* canvas = nullptr;
    float delaySeconds = 0.0f;  // by gifDelaySeconds()
};

// Outcome of readComment().
struct GifCommentResult {
    std::string text;   // the comment's bytes as they stand in the file
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

class GifDecoder {
  public:
    // Opens over a whole GIF file; the decoder keeps the bytes. On success it stands on
    // the Header block. A file that is not a GIF, is cut before its screen descriptor,
    // has an empty logical screen or is past one of the limits above leaves it failed.
    explicit GifDecoder(std::vector<uint8_t> bytes);
    ~GifDecoder();
    GifDecoder(const GifDecoder&) = delete;
    GifDecoder& operator=(const GifDecoder&) = delete;

    // False once the decoder has failed; error() then says what failed and where.
    bool ok() const;
    const std::string& error() const;

    // True while the current block is not the end-of-file trailer, and the decoder has
    // neither failed nor been closed.
    bool hasMoreData() const;
    GifBlockKind currentBlock() const;

    // Decodes the current Image block onto the canvas, after applying the previous
    // frame's disposal, and moves to the next block. Transparent pixels keep what the
    // canvas held; the canvas starts transparent, and "restore to background" clears
    // the area to transparent. Fails without harm when the current block is not an
    // image; fails the decoder when the image data is damaged or cut short. A failure
    // found only in the block after a good image leaves this result good and the
    // decoder failed.
    GifImageResult readImage();

    // Returns the current Comment block's text and moves to the next block. Fails
    // without harm when the current block is not a comment; a failure in the block
    // after it leaves this result good and the decoder failed, as for readImage().
    GifCommentResult readComment();

    // Passes over the current block and moves to the next. Header, palette, graphics
    // control and image descriptor content is still taken in, so the screen size and
    // each frame's delay and transparency are known when its image comes; a skipped
    // image still lands on the canvas, so later frames compose as they should. At the
    // end of the file it does nothing. Fails the decoder on damaged or missing data.
    Status skipBlock();

    // Logical screen size from the header; 0 when opening failed.
    int width() const;
    int height() const;

    // Delay in seconds of the current frame: the one whose graphics control block was
    // taken in last, or whose image is current or was read last. 0.1 s when it has none.
    float frameDelay() const;

    // Releases the parser. Idempotent; hasMoreData() is false afterwards, and the
    // canvas of the last image stays readable.
    void close();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace platform
