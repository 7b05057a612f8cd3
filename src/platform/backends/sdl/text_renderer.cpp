#include "platform/backends/sdl/internal/text_renderer.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include <unistd.h>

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

TextRenderer::TextRenderer(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) log_.error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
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
        if (face.failed && !fontFailureLogged_) {
            fontFailureLogged_ = true;
            log_.error("text: cannot open the DejaVu Sans font (install fonts-dejavu-core): " +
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
    if (request.text.empty() || request.pixelSize <= 0) return nullptr;
    keyInto(request, key_);
    if (auto it = cache_.find(key_); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    int size = 0;
    SDL_Surface* surface = rememberedSurface(key_, size);
    const bool remembered = surface != nullptr;
    if (!surface) {
        surface = renderFitting(request, size);
        if (frame_ == 0) firstFrameRenderedAnew_ = true;
    }
    if (!surface) return nullptr;
    if (frame_ == 0 && !storePath_.empty()) {
        if (remembered) {
            firstFrame_[key_] = std::move(remembered_[key_]);  // kept as it came
        } else {
            keepForNextStart(key_, surface, size);
        }
    }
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
    if (!text.texture && text.surface) {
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
    if (frame_ == 0 && !storePath_.empty()) writeFirstFrame();
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            release(it->second);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextRenderer::rememberFirstFrameIn(std::string path) {
    storePath_ = std::move(path);
    MappedFile file;
    if (std::string missing; !file.open(storePath_, missing)) return;  // no texts kept yet
    const std::string_view bytes(static_cast<const char*>(file.data()), file.size());
    if (std::string error; !decodeTextStore(bytes, renderingIdentity(), remembered_, error))
        log_.info("text: the texts kept by the last start are not used (" + error + ")");
}

std::string TextRenderer::renderingIdentity() const {
    std::string identity = "SDL_ttf ";
    const SDL_version* ttf = TTF_Linked_Version();
    int major = 0, minor = 0, patch = 0;
    identity += std::to_string(ttf->major) + "." + std::to_string(ttf->minor) + "." +
                std::to_string(ttf->patch);
    TTF_GetFreeTypeVersion(&major, &minor, &patch);
    identity += ", FreeType " + std::to_string(major) + "." + std::to_string(minor) + "." +
                std::to_string(patch);
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    identity += ", HarfBuzz " + std::to_string(major) + "." + std::to_string(minor) + "." +
                std::to_string(patch);
    // The font files by size and time of change: an updated font renders anew.
    for (const char* file : {kRegularFont, kBoldFont}) {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(file, error);
        const auto changed = std::filesystem::last_write_time(file, error);
        identity += std::string(", ") + file + " " + (error ? "missing" : std::to_string(bytes)) +
                    " " + std::to_string(changed.time_since_epoch().count());
    }
    return identity;
}

SDL_Surface* TextRenderer::rememberedSurface(const std::string& key, int& size) {
    const auto found = remembered_.find(key);
    if (found == remembered_.end()) return nullptr;
    const StoredText& text = found->second;
    if (text.coverage.size() != static_cast<size_t>(text.width) * text.height) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, text.width, text.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    // As SDL_ttf draws it: white, with the coverage in alpha.
    for (int y = 0; y < text.height; ++y) {
        const uint8_t* __restrict from = text.coverage.data() + static_cast<size_t>(y) * text.width;
        auto* __restrict row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                           static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < text.width; ++x) row[x] = (uint32_t{from[x]} << 24) | 0xffffffu;
    }
    size = text.pixelSize;
    return surface;
}

void TextRenderer::keepForNextStart(const std::string& key, const SDL_Surface* surface, int size) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888 || surface->w <= 0 || surface->h <= 0 ||
        surface->w > kStoredTextMaxSide || surface->h > kStoredTextMaxSide || size <= 0 ||
        size > kStoredTextMaxPixelSize)
        return;
    StoredText text;
    text.width = surface->w;
    text.height = surface->h;
    text.pixelSize = size;
    text.coverage.reserve(static_cast<size_t>(text.width) * text.height);
    for (int y = 0; y < text.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < text.width; ++x) {
            // Only white text with its coverage in alpha is kept: that is what comes back.
            if ((row[x] & 0xffffffu) != 0xffffffu) return;
            text.coverage.push_back(static_cast<uint8_t>(row[x] >> 24));
        }
    }
    firstFrame_[key] = std::move(text);
}

void TextRenderer::writeFirstFrame() {
    // A start whose first frame found all its texts, and no others, kept has nothing to add.
    const bool same = !firstFrameRenderedAnew_ && firstFrame_.size() == remembered_.size();
    if (!same && !firstFrame_.empty()) {
        namespace fs = std::filesystem;
        const fs::path path(storePath_);
        const fs::path draft = path.string() + "." + std::to_string(::getpid()) + ".new";
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        {
            std::ofstream out(draft, std::ios::binary | std::ios::trunc);
            const std::string bytes = encodeTextStore(renderingIdentity(), firstFrame_);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.close();
            if (!out) error = std::make_error_code(std::errc::io_error);
        }
        if (!error) fs::rename(draft, path, error);
        if (error) {
            fs::remove(draft, error);
            log_.info("text: the first frame's texts could not be kept in " + storePath_);
        }
    }
    storePath_.clear();
    remembered_ = {};
    firstFrame_ = {};
}

}  // namespace platform::sdl
