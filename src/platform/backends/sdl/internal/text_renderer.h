// Text for labels and text inputs: DejaVu Sans (regular and bold) through SDL2_ttf,
// rendered at the output's pixel size so it stays sharp at every window size. Each
// rendered text is kept as a texture until it has not been drawn for a while.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/backends/sdl/internal/mapped_file.h"
#include "platform/core/log.h"

namespace platform::sdl {

enum class TextAlign { Left, Center, Right };
TextAlign parseAlign(const std::string& align);

struct TextRequest {
    std::string text;
    int pixelSize = 16;
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0 breaks only at newlines
    TextAlign align = TextAlign::Center;
    int maxHeight = 0;  // pixels; > 0 shrinks the text (to half its size at most) to fit
};

// White text with its coverage in alpha: a texture, or the surface that SDL_ttf drew
// (ARGB8888) while surfaces are kept. Both are owned by the cache.
struct RenderedText {
    SDL_Surface* surface = nullptr;
    mutable SDL_Texture* texture = nullptr;  // made from the surface when first asked for
    int width = 0, height = 0;
    int pixelSize = 0;  // the size used after any shrinking
    long long lastUsed = 0;
};

class TextRenderer {
  public:
    TextRenderer(SDL_Renderer* renderer, Log& log);
    // Without a renderer: texts are kept as surfaces and nothing is logged, until attach.
    // For rendering texts ahead of the window, on another thread.
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The rendered text, or nullptr for empty text or when no font could be opened (said
    // once in the log). Valid until the next endFrame.
    const RenderedText* render(const TextRequest& request);
    // Renders the text into the cache ahead of its first frame, which then finds it there
    // (not counted among the texts of the first frame).
    void prerender(const TextRequest& request) { lookUpOrRender(request); }
    // Hands texts rendered ahead over to the renderer and log that will draw them.
    void attach(SDL_Renderer* renderer, Log& log);
    // Whether neither SDL_ttf nor a font has failed so far.
    bool fontsUsable() const { return ttfReady_ && !regular_.failed && !bold_.failed; }
    // The texts asked for in the first frame, each once, in the order first asked.
    const std::vector<TextRequest>& firstFrameTexts() const { return firstFrame_; }
    // Forgets texts that were not drawn in the last few seconds.
    void endFrame();
    // Whether texts from now on keep their surface instead of becoming textures at once
    // (for a canvas that draws them into a surface itself).
    void keepSurfaces(bool keep) { keepSurfaces_ = keep; }
    // The text as a texture of this cache's renderer (made now from a kept surface), or
    // nullptr when it cannot be made. Valid as long as the text.
    SDL_Texture* texture(const RenderedText& text);

    size_t cachedCount() const { return cache_.size(); }

  private:
    const RenderedText* lookUpOrRender(const TextRequest& request);
    TTF_Font* font(int pixelSize, bool bold);
    SDL_Surface* renderSurface(const TextRequest& request, int pixelSize);
    // Renders the text at its size, or smaller when it takes several lines that do not
    // fit its box; `size` is set to the size used.
    SDL_Surface* renderFitting(const TextRequest& request, int& size);
    static void release(RenderedText& text);

    SDL_Renderer* renderer_;
    Log* log_;  // null: nothing is logged
    bool ttfReady_ = false;
    bool fontFailureLogged_ = false;
    bool keepSurfaces_ = false;
    struct Face {
        MappedFile file;  // outlives the font, which reads from it
        TTF_Font* font = nullptr;
        int size = 0;
        bool failed = false;
    };
    Face regular_, bold_;
    std::unordered_map<std::string, RenderedText> cache_;
    std::string key_;  // the key of the last lookup, its room kept
    long long frame_ = 0;
    std::vector<TextRequest> firstFrame_;
    std::unordered_set<std::string> firstFrameKeys_;  // emptied after the first frame
};

}  // namespace platform::sdl
