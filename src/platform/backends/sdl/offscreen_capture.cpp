/*
 * Draws one engine frame into memory and saves it as a PNG. The factory checks the size, makes a
 * surface and a software renderer on it, and hands both to a capture object, which owns them from
 * then on. Each capture runs a whole canvas frame at the engine's current clock time, then writes
 * out the content area without the margins.
 */
#include "platform/backends/sdl/offscreen_capture.h"

#include <SDL.h>

#include "platform/backends/sdl/internal/render_readback.h"
#include "platform/backends/sdl/internal/sdl_canvas.h"
#include "platform/engine/engine.h"

namespace platform {

namespace {

// Owns a surface in memory and a software renderer drawing on it.
class OffscreenCapture : public FrameCapture {
  public:
    OffscreenCapture(Engine& engine, SDL_Surface* surface, SDL_Renderer* renderer)
        : engine_(engine),
          surface_(surface),
          renderer_(renderer),
          canvas_(std::make_unique<sdl::SdlCanvas>(renderer, engine.files(), engine.log())) {
        // Lets the canvas write shapes and text straight into the surface's pixels; without this
        // they would go through SDL's slower geometry and texture calls.
        canvas_->drawShapesInto([surface] { return surface; });
    }
    ~OffscreenCapture() override {
        canvas_.reset();  // its textures belong to the renderer
        // The renderer draws on the surface, so it goes first.
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    bool capturePng(const std::string& path, std::string& error) override {
        canvas_->beginFrame(engine_.clock().time);
        engine_.draw(*canvas_);
        canvas_->endFrame();
        return sdl::saveArea(renderer_, canvas_->contentRect(), path, error);
    }
    int width() const override { return area().w; }
    int height() const override { return area().h; }

  protected:
    // Draws the frame again instead of saving pixels already on the surface.
    bool captureDrawn(const std::string& path, std::string& error) override {
        return capturePng(path, error);
    }

  private:
    // The same fit the canvas makes from the renderer's output size, so the reported size matches
    // the saved picture.
    SDL_Rect area() const { return sdl::contentRectOf(Letterbox::fit(surface_->w, surface_->h)); }

    Engine& engine_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<sdl::SdlCanvas> canvas_;
};

}  // namespace

std::shared_ptr<FrameCapture> makeOffscreenCapture(Engine& engine, int width, int height,
                                                   std::string& error) {
    // 8192 itself is allowed: at 4 bytes a pixel, the largest surface takes 256 MiB.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "capture size out of range";
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("cannot make a surface to draw on: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        // No capture owns the surface yet.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_shared<OffscreenCapture>(engine, surface, renderer);
}

}  // namespace platform
