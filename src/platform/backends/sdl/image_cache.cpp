/*
 * Keeps two sets of renderer textures: pictures by path, which stay until destruction, and slots
 * by widget address, which are refilled when their source changes. Drawing a slot stamps it with
 * the current frame number, and endFrame advances that number and frees slots whose stamp is too
 * old.
 */
#include "platform/backends/sdl/internal/image_cache.h"

#include "platform/backends/sdl/internal/lazy_libraries.h"

namespace platform::sdl {

ImageCache::ImageCache(SDL_Renderer* renderer, const Files& files, Log& log)
    : renderer_(renderer), files_(files), log_(log) {}

ImageCache::~ImageCache() {
    // The renderer must still exist here, since destroying it frees its textures too. Entries may
    // be null after a failed load.
    for (auto& [path, t] : pictures_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [key, s] : slots_)
        if (s.texture) SDL_DestroyTexture(s.texture);
}

SDL_Texture* ImageCache::picture(const std::string& path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    std::string error;
    const ImageFunctions* img = imageLibrary(error);
    SDL_Texture* t = img ? img->LoadTexture(renderer_, files_.resolve(path).c_str()) : nullptr;
    // Without the library, the error already holds the loader's reason, so SDL's is read only when
    // the load itself failed.
    if (img && !t) error = SDL_GetError();
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    } else {
        log_.warning("picture cannot be shown: " + path + " (" + error + ")");
    }
    // A failure is stored as null too, so later calls neither retry the file nor log again.
    pictures_[path] = t;
    return t;
}

SDL_Texture* ImageCache::texture(const void* slot, const std::shared_ptr<Texture>& source) {
    if (!source || !source->uploaded()) return nullptr;
    Slot& s = slots_[slot];
    s.lastDrawn = frame_;
    // A texture's size is fixed, so a new size needs a new one. Resetting the slot also forgets
    // what it showed, which forces the upload below.
    if (s.texture && (s.width != source->width() || s.height != source->height())) {
        SDL_DestroyTexture(s.texture);
        s = Slot{};
    }
    if (!s.texture) {
        s.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                              source->width(), source->height());
        if (!s.texture) return nullptr;
        s.width = source->width();
        s.height = source->height();
        s.lastDrawn = frame_;
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
    }
    // Both checks are needed: two Textures can have equal version numbers. An expired pointer
    // locks to null and so never matches the source.
    if (s.shown.lock() != source || s.version != source->version()) {
        // Indexed pixels are expanded into a buffer kept for the next upload.
        const Rgba* colours = source->colourData();
        if (!colours) {
            expanded_.resize(source->pixelCount());
            source->copyPixels(expanded_);
            colours = expanded_.data();
        }
        SDL_UpdateTexture(s.texture, nullptr, colours,
                          source->width() * static_cast<int>(sizeof(Rgba)));
        s.shown = source;
        s.version = source->version();
    }
    return s.texture;
}

void ImageCache::endFrame() {
    ++frame_;
    for (auto it = slots_.begin(); it != slots_.end();) {
        // A slot last drawn in frame 5 stays while the counter is at most 605 and goes when it
        // reaches 606.
        if (frame_ - it->second.lastDrawn > kIdleFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = slots_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
