#include "platform/backends/sdl/internal/image_cache.h"

#include "platform/backends/sdl/internal/lazy_libraries.h"

namespace platform::sdl {

ImageCache::ImageCache(SDL_Renderer* renderer, const Files& files, Log& log)
    : renderer_(renderer), files_(files), log_(log) {}

ImageCache::~ImageCache() {
    for (auto& [path, t] : pictures_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [key, u] : uploads_) SDL_DestroyTexture(u.texture);
}

SDL_Texture* ImageCache::picture(const std::string& path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    std::string error;
    const ImageFunctions* img = imageLibrary(error);
    SDL_Texture* t = img ? img->LoadTexture(renderer_, files_.resolve(path).c_str()) : nullptr;
    if (img && !t) error = SDL_GetError();
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    } else {
        log_.warning("picture cannot be shown: " + path + " (" + error + ")");
    }
    pictures_[path] = t;
    return t;
}

SDL_Texture* ImageCache::texture(const std::shared_ptr<Texture>& source) {
    if (!source || !source->uploaded()) return nullptr;
    Upload& u = uploads_[source.get()];
    if (u.source.lock() != source) {
        // A new Texture (perhaps at the address of one that is gone): start afresh.
        if (u.texture) SDL_DestroyTexture(u.texture);
        u = Upload{source, nullptr, 0};
    }
    if (!u.texture) {
        u.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                              source->width(), source->height());
        if (!u.texture) return nullptr;
        SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeLinear);
    }
    if (u.version != source->version()) {
        // Indexed pixels are expanded into a buffer kept for the next upload.
        const Rgba* colours = source->colourData();
        if (!colours) {
            expanded_.resize(source->pixelCount());
            source->copyPixels(expanded_);
            colours = expanded_.data();
        }
        SDL_UpdateTexture(u.texture, nullptr, colours,
                          source->width() * static_cast<int>(sizeof(Rgba)));
        u.version = source->version();
    }
    return u.texture;
}

void ImageCache::endFrame() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
