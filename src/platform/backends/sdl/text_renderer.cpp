#include "platform/backends/sdl/internal/text_renderer.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace platform::sdl {

namespace {

const char* const kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 400;
// A text not drawn for this many frames is dropped (a few seconds at 30 frames a second).
constexpr long long kKeepFrames = 120;

// Writes the cache key of a request into `key`, in place: a key as long as one before
// it reuses its room, so looking a text up allocates nothing.
void keyInto(const TextRequest& r, std::string& key) {
    key.assign(r.text);
    key += '\x1f';
    char digits[16];
    for (int n :
         {r.pixelSize, r.bold ? 1 : 0, r.wrapWidth, static_cast<int>(r.align), r.maxHeight}) {
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        key.append(digits, end);
        key += '|';
    }
}

int wrappedAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}

}  // namespace

TextAlign parseAlign(const std::string& align) {
    if (align == "left") return TextAlign::Left;
    if (align == "right") return TextAlign::Right;
    return TextAlign::Center;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(&log) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log_->error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
}

TextRenderer::TextRenderer() : renderer_(nullptr), log_(nullptr), keepSurfaces_(true) {
    ttfReady_ = TTF_Init() == 0;
}

void TextRenderer::attach(SDL_Renderer* renderer, Log& log) {
    renderer_ = renderer;
    log_ = &log;
}

TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : cache_) release(entry);
    for (Face* face : {&regular_, &bold_})
        if (face->font) TTF_CloseFont(face->font);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextRenderer::font(int pixelSize, bool bold) {
    if (!ttfReady_) return nullptr;
    // One open font per face, set to each size as it is needed: opening the file again
    // for every size costs more than the size change.
    Face& face = bold ? bold_ : regular_;
    if (!face.font && !face.failed) {
        std::string error;
        if (face.file.open(bold ? kBoldFont : kRegularFont, error)) {
            // SDL reads memory of at most INT_MAX bytes; no font comes near that.
            SDL_RWops* memory =
                face.file.size() <= static_cast<size_t>(std::numeric_limits<int>::max())
                    ? SDL_RWFromConstMem(face.file.data(), static_cast<int>(face.file.size()))
                    : nullptr;
            if (memory) face.font = TTF_OpenFontRW(memory, 1, pixelSize);
            if (!face.font) error = memory ? TTF_GetError() : "the font file is too large";
        }
        face.size = pixelSize;
        face.failed = face.font == nullptr;
        if (face.failed && !fontFailureLogged_ && log_) {
            fontFailureLogged_ = true;
            log_->error("text: cannot open the DejaVu Sans font (install fonts-dejavu-core): " +
                        error);
        }
        // Unhinted outlines look the same at the game's sizes, and spare the auto-hinter's
        // work on every size a label asks for.
        if (face.font) TTF_SetFontHinting(face.font, TTF_HINTING_NONE);
    }
    if (face.font && face.size != pixelSize) {
        if (TTF_SetFontSize(face.font, pixelSize) != 0) return nullptr;
        face.size = pixelSize;
    }
    return face.font;
}

SDL_Surface* TextRenderer::renderSurface(const TextRequest& request, int pixelSize) {
    TTF_Font* f = font(pixelSize, request.bold);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, wrappedAlign(request.align));
    const SDL_Color white{255, 255, 255, 255};
    return TTF_RenderUTF8_Blended_Wrapped(f, request.text.c_str(), white,
                                          static_cast<Uint32>(std::max(request.wrapWidth, 0)));
}

SDL_Surface* TextRenderer::renderFitting(const TextRequest& request, int& size) {
    size = std::clamp(request.pixelSize, kMinPixelSize, kMaxPixelSize);
    const int smallest = std::max(kMinPixelSize, size / 2);
    const SDL_Color white{255, 255, 255, 255};
    const bool breaks = request.text.find('\n') != std::string::npos;
    for (;;) {
        TTF_Font* f = font(size, request.bold);
        if (!f) return nullptr;
        // One line that fits the width shows at its size; like a phone's text, a line may
        // stand a little taller than its box. Nearly every label fits, so the line is drawn
        // at once rather than measured first (measuring shapes the text as drawing does).
        if (!breaks) {
            SDL_Surface* line = TTF_RenderUTF8_Blended(f, request.text.c_str(), white);
            if (line && (request.wrapWidth <= 0 || line->w <= request.wrapWidth)) return line;
            SDL_FreeSurface(line);
        }
        // Several lines: shrink step by step while they are too tall for the box, or a
        // word is wider than it.
        SDL_Surface* surface = renderSurface(request, size);
        if (!surface || size <= smallest) return surface;
        if ((request.maxHeight <= 0 || surface->h <= request.maxHeight) &&
            (request.wrapWidth <= 0 || surface->w <= request.wrapWidth))
            return surface;
        SDL_FreeSurface(surface);
        size = std::max(smallest, size * 9 / 10);
    }
}

const RenderedText* TextRenderer::render(const TextRequest& request) {
    if (frame_ == 0 && !request.text.empty() && request.pixelSize > 0) {
        keyInto(request, key_);
        if (firstFrameKeys_.insert(key_).second) firstFrame_.push_back(request);
    }
    return lookUpOrRender(request);
}

const RenderedText* TextRenderer::lookUpOrRender(const TextRequest& request) {
    if (request.text.empty() || request.pixelSize <= 0) return nullptr;
    keyInto(request, key_);
    if (auto it = cache_.find(key_); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    int size = 0;
    SDL_Surface* surface = renderFitting(request, size);
    if (!surface) return nullptr;
    RenderedText entry;
    entry.surface = surface;
    entry.width = surface->w;
    entry.height = surface->h;
    entry.pixelSize = size;
    entry.lastUsed = frame_;
    if (!keepSurfaces_) {
        const bool made = texture(entry) != nullptr;
        SDL_FreeSurface(entry.surface);
        entry.surface = nullptr;
        if (!made) return nullptr;
    }
    return &cache_.emplace(key_, entry).first->second;
}

SDL_Texture* TextRenderer::texture(const RenderedText& text) {
    if (!text.texture && text.surface && renderer_) {
        text.texture = SDL_CreateTextureFromSurface(renderer_, text.surface);
        if (text.texture) SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
    }
    return text.texture;
}

void TextRenderer::release(RenderedText& text) {
    if (text.texture) SDL_DestroyTexture(text.texture);
    if (text.surface) SDL_FreeSurface(text.surface);
    text.texture = nullptr;
    text.surface = nullptr;
}

void TextRenderer::endFrame() {
    ++frame_;
    if (frame_ == 1) firstFrameKeys_ = {};
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            release(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
