// The desktop canvas: draws the engine's widgets with an SDL renderer (a window's, or a
// software renderer on a surface for capture without a display). Design units map to
// the renderer's output through the letterbox; nothing is drawn in the margins.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/backends/sdl/internal/image_cache.h"
#include "platform/backends/sdl/internal/text_renderer.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/draw/frame_recorder.h"
#include "platform/draw/letterbox.h"
#include "platform/draw/mesh.h"
#include "platform/draw/pixel_target.h"
#include "platform/draw/round_box.h"
#include "platform/draw/scratch_memory.h"
#include "platform/ui/canvas.h"

namespace platform::sdl {

// The colour of the letterbox margins when the scene's first drawing is no plain,
// opaque background over the whole design area (see marginColourFor), and of the
// design area before anything is drawn.
inline constexpr Rgba kMarginColour{14, 17, 22, 255};
inline constexpr Rgba kBackdropColour{28, 40, 56, 255};

// The design area of a letterbox in output pixels, rounded to whole pixels.
SDL_Rect contentRectOf(const Letterbox& box);

class SdlCanvas : public Canvas {
  public:
    // The renderer stays owned by the caller and must outlive the canvas. `texts`, when
    // given, are texts rendered ahead (see TextRenderer::prerender), drawn from then on.
    SdlCanvas(SDL_Renderer* renderer, const Files& files, Log& log,
              std::unique_ptr<TextRenderer> texts = nullptr);

    // For a software renderer: the surface it draws on. Shapes, fills and text are then
    // drawn straight into it, which is many times quicker than SDL's software triangles
    // and blits; pixels in a layout other than 8-bit channels of 32 bits still go
    // through SDL.
    void drawShapesInto(std::function<SDL_Surface*()> surface);

    // Starts a frame: fits the letterbox to the renderer's output, fills the margins with
    // marginColourFor(first) and clears the design area, and clips drawing to the design
    // area. `first` is the frame's
    // first call: when it paints the whole design area opaquely, the area is not cleared
    // before it (the same for beginArea).
    // `calls`, when given, are all of the frame's calls (first among them): the margins
    // then also take the veils drawn over the whole design area.
    void beginFrame(double gameTime, const DrawCall* first = nullptr,
                    std::span<const DrawCall> calls = {});
    // Fits the letterbox to the renderer's output without drawing anything.
    void fitTo(double gameTime);
    // Starts redrawing only `pixels` (after fitTo): clips to it and clears it.
    void beginArea(const Rect& pixels, const DrawCall* first = nullptr);
    // The whole pixels that beginArea(pixels) redraws: `pixels` rounded outwards, within
    // the design area (empty when it lies outside).
    SDL_Rect areaPixels(const Rect& pixels) const;
    // Copies the pixels of `area` (within the surface) out of the software renderer's
    // surface into `out`, or from `in` into it: area.w * area.h of them, row by row.
    // False, with nothing copied, without such a surface or when the sizes differ. Both
    // clip later drawing to `area` (beginArea and beginFrame set the clip again).
    bool readPixels(const SDL_Rect& area, std::span<uint32_t> out);
    bool writePixels(const SDL_Rect& area, std::span<const uint32_t> in);
    // Sets the pixels a recorded call may paint, `area` and `hollow` (after fitTo; only
    // during its frame).
    void measure(DrawCall& call);
    // Ends a frame: drops cached text and uploads that are no longer used.
    void endFrame();
    const Letterbox& letterbox() const { return box_; }
    // What the margins show: the colour of the frame's first call when it is a plain
    // opaque rectangle over the whole design area (the scene's background, so a tall
    // phone shows no bands), under every plain rectangle over the whole area drawn after
    // it (a dialog's dimming backdrop); else kMarginColour.
    Rgba marginColourFor(std::span<const DrawCall> calls) const;
    // Whether a frame of these calls paints its margins in another colour than the last
    // whole frame did (after fitTo).
    bool marginsChange(std::span<const DrawCall> calls) const;
    SDL_Rect contentRect() const { return contentRectOf(box_); }

    void clear(Rgba colour) override;
    void drawImage(const Image& image, const Rect& rect) override;
    void drawLabel(const Label& label, const Rect& rect) override;
    void drawTextInput(const TextInput& input, const Rect& rect, bool focused) override;

    size_t cachedTextCount() const { return text_->cachedCount(); }
    // The texts the first frame drew, each once.
    const std::vector<TextRequest>& firstFrameTexts() const { return text_->firstFrameTexts(); }

  private:
    struct Placed {
        const RenderedText* text;
        Rect at;  // pixels
    };
    std::optional<Placed> placeLabel(const Label& label, const Rect& rect);
    Rect toPixels(const Rect& design) const;
    // Whether the image is a plain rectangle of one opaque colour, upright.
    static bool plainOpaqueRect(const Image& image);
    static bool plainRect(const Image& image);  // the same, of any opacity
    // Whether the call fills every pixel of `area` with an opaque colour.
    bool paintsAllOf(const DrawCall& call, const SDL_Rect& area) const;
    void flush();
    // A template, not a std::function: the drawing's captures need no room of their own.
    template <class Draw>
    bool drawDirect(const Draw& draw);
    // `part` of the text (in its pixels) with its top-left corner at (x, y), tinted.
    void drawText(const RenderedText& text, const SDL_Rect& part, float x, float y, Rgba tint);
    void fillRect(const SDL_FRect& r, Rgba colour);
    // Sets every pixel of `area` (within the clip) to the colour, alpha included.
    void fillOpaque(const SDL_Rect& area, Rgba colour);
    bool fillPlainRect(const Image& image, const Rect& pixels);
    // Straight into the software renderer's surface, else as a mesh.
    void drawBox(const RoundBox& box);
    void copy(SDL_Texture* texture, const Rect& pixels, Rgba tint, float rotation,
              bool flipVertical);

    SDL_Renderer* renderer_;
    std::function<SDL_Surface*()> surface_;
    Letterbox box_;
    Rgba marginsPainted_{0, 0, 0, 0};  // the margins' colour since the last whole frame
    Mesh mesh_;
    ScratchMemory scratch_;  // what building meshes works in (outlines, triangle lists)
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    ImageCache images_;
    std::unique_ptr<TextRenderer> text_;  // never null
    TextRequest request_;  // the text asked for, kept so that asking allocates nothing
};

}  // namespace platform::sdl
