/*
 * Keeps the SDL textures that pictures and changing pixel textures are drawn from, so that
 * loading, uploading and stretching happen only when something changed. Pictures are found by
 * path, changing textures by the address of a slot that the caller passes. Both exist in two
 * forms: at their own size, and stretched beforehand on the CPU to the size asked for, where a
 * slot's texture is also flipped top to bottom. Requests stamp their entry with the current frame
 * number, and endFrame advances that number and frees the entries left unstamped for too long. A
 * null result means that there is nothing to draw from.
 */
#include "platform/backends/sdl/internal/image_cache.h"

#include "platform/backends/sdl/internal/lazy_libraries.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

ImageCache::ImageCache(SDL_Renderer* renderer, const Files& files, Log& log)
    : renderer_(renderer), files_(files), log_(log) {}

// Must run while the renderer still exists, since SDL frees a renderer's textures along with it.
// The null checks matter because failed loads are kept as null entries.
ImageCache::~ImageCache() {
    for (auto& [path, t] : pictures_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [key, s] : slots_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    for (auto& [key, s] : sized_) s.release();
    for (auto& [key, s] : pictureSurfaces_)
        if (s) SDL_FreeSurface(s);
    for (auto& [key, p] : sizedPictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

void ImageCache::SizedSlot::release() {
    for (SDL_Surface* surface : {source, stretched, converted})
        if (surface) SDL_FreeSurface(surface);
    if (texture) SDL_DestroyTexture(texture);
    // The reset also clears the capacities, so a caller that needs them reads them first. The
    // stamp survives, so that a slot emptied in this frame does not count as idle.
    const uint64_t drawn = lastDrawn;
    *this = SizedSlot{};
    lastDrawn = drawn;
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
    // A failure is stored as null too, so a missing picture is looked for and logged once, not in
    // every frame.
    pictures_[path] = t;
    return t;
}

SDL_Texture* ImageCache::texture(const void* slot, const std::shared_ptr<Texture>& source) {
    if (!source || !source->uploaded()) return nullptr;
    Slot& s = slots_[slot];
    s.lastDrawn = frame_;
    if (s.texture && (s.width != source->width() || s.height != source->height())) {
        SDL_DestroyTexture(s.texture);
        // The reset clears the stamp along with the size, which is why it is set again once the
        // new texture exists.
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
    // The version alone is not enough, as another texture in the same slot may have the same
    // number. A source that has since been destroyed locks to null and so never matches.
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

// Loads the picture a second time, as pixels the CPU can read, in the format of its texture
// because the stretch needs both surfaces in one format. Null is remembered here as well.
SDL_Surface* ImageCache::pictureSurface(const std::string& path, SDL_Texture* texture) {
    if (auto it = pictureSurfaces_.find(path); it != pictureSurfaces_.end()) return it->second;
    std::string error;
    const ImageFunctions* img = imageLibrary(error);
    SDL_Surface* loaded = img ? img->Load(files_.resolve(path).c_str()) : nullptr;
    Uint32 format = 0;
    SDL_Surface* converted = nullptr;
    if (loaded && SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0)
        converted = SDL_ConvertSurfaceFormat(loaded, format, 0);
    if (loaded) SDL_FreeSurface(loaded);
    if (converted) SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    pictureSurfaces_[path] = converted;
    return converted;
}

SDL_Texture* ImageCache::sizedPicture(const std::string& path, int width, int height) {
    SDL_Texture* whole = picture(path);
    if (!whole || width <= 0 || height <= 0) return nullptr;
    int w = 0, h = 0;
    Uint32 format = 0;
    if (SDL_QueryTexture(whole, &format, nullptr, &w, &h) != 0) return nullptr;
    // At its own size the picture's texture serves as it is, and no sized entry is made.
    if (w == width && h == height) return whole;
    auto it = sizedPictures_.find(SizeQuery{path, width, height});
    const bool added = it == sizedPictures_.end();
    if (added) it = sizedPictures_.emplace(SizeKey{path, width, height}, SizedPicture{}).first;
    SizedPicture& sized = it->second;
    sized.lastDrawn = frame_;
    // An entry that already existed is returned even when its texture is null, so a failed stretch
    // is not repeated in every frame; it is tried again only after the entry has been dropped as
    // idle.
    if (!added) return sized.texture;
    // SDL's scaled copy stretches the picture's pixels, in its format, into a surface of
    // the size drawn, then blits that: the same stretch, made once.
    SDL_Surface* source = pictureSurface(path, whole);
    SDL_Surface* stretched =
        source ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format) : nullptr;
    if (stretched && SDL_SoftStretchLinear(source, nullptr, stretched, nullptr) == 0) {
        sized.texture =
            SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, height);
        if (sized.texture) {
            SDL_UpdateTexture(sized.texture, nullptr, stretched->pixels, stretched->pitch);
            SDL_SetTextureBlendMode(sized.texture, SDL_BLENDMODE_BLEND);
        }
    }
    if (stretched) SDL_FreeSurface(stretched);
    return sized.texture;
}

const ImageCache::Sized* ImageCache::sizedTexture(const void* slot,
                                                  const std::shared_ptr<Texture>& source, int width,
                                                  int height) {
    if (!source || !source->uploaded() || width <= 0 || height <= 0) return nullptr;
    SizedSlot& s = sized_[slot];
    s.lastDrawn = frame_;
    const bool stretch = width != source->width() || height != source->height();
    // A smaller size reuses the surfaces and fills only their top left part. The source surface
    // can be read here because a slot with a texture always has one: creation keeps all its parts
    // or none.
    if (s.texture && (s.source->w != source->width() || s.source->h != source->height() ||
                      stretch != (s.stretched != nullptr) || width > s.capacityWidth ||
                      height > s.capacityHeight)) {
        // A size that grows (a widget scaled in) gets room to spare, so that the next
        // sizes fit in the surfaces made now.
        const int roomW = width > s.capacityWidth ? std::max(width, s.capacityWidth * 5 / 4) : 0;
        const int roomH =
            height > s.capacityHeight ? std::max(height, s.capacityHeight * 5 / 4) : 0;
        s.release();
        s.capacityWidth = std::max(roomW, width);
        s.capacityHeight = std::max(roomH, height);
    }
    if (!s.texture) {
        // The surfaces of SDL's own flipped copy: it stretches the texture's RGBA rows,
        // converts them to ARGB and blits that; at the texture's own size it blits the
        // RGBA rows themselves.
        s.capacityWidth = std::max(s.capacityWidth, width);
        s.capacityHeight = std::max(s.capacityHeight, height);
        // Unstretched, the size is the source's own, and any other size remakes the slot, so spare
        // room would never be used.
        if (!stretch) {
            s.capacityWidth = width;
            s.capacityHeight = height;
        }
        const int w = s.capacityWidth, h = s.capacityHeight;
        s.lastDrawn = frame_;
        s.source = SDL_CreateRGBSurfaceWithFormat(0, source->width(), source->height(), 32,
                                                  SDL_PIXELFORMAT_RGBA32);
        if (stretch) {
            s.stretched = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            s.converted = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        }
        s.texture = SDL_CreateTexture(renderer_,
                                      stretch ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!s.source || !s.texture || (stretch && (!s.stretched || !s.converted))) {
            s.release();
            return nullptr;
        }
        // A surface with alpha blends by default; the blit into the ARGB surface has to copy the
        // alpha unchanged.
        if (stretch) SDL_SetSurfaceBlendMode(s.stretched, SDL_BLENDMODE_NONE);
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
    }
    if (s.shown.lock() != source || s.version != source->version() || s.sized.part.w != width ||
        s.sized.part.h != height) {
        // Set before refill(), which reads the part to know how much to stretch and upload.
        s.sized = {s.texture, {0, 0, width, height}};
        if (!refill(s, *source)) return nullptr;
        s.shown = source;
        s.version = source->version();
    }
    return &s.sized;
}

bool ImageCache::refill(SizedSlot& s, const Texture& source) {
    // copyPixels writes the pixels without gaps, so the surface's rows must have no padding: a
    // width of 10 needs a pitch of 40 bytes.
    if (static_cast<size_t>(s.source->pitch) != source.width() * sizeof(Rgba)) return false;
    source.copyPixels({static_cast<Rgba*>(s.source->pixels), source.pixelCount()});
    const SDL_Rect& part = s.sized.part;
    const SDL_Surface* rows = s.source;
    if (s.stretched) {
        // A copy, because SDL_BlitSurface writes the clipped rectangle back into its destination
        // argument.
        SDL_Rect at = part;
        if (SDL_SoftStretchLinear(s.source, nullptr, s.stretched, &at) != 0 ||
            SDL_BlitSurface(s.stretched, &at, s.converted, &at) != 0)
            return false;
        rows = s.converted;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(s.texture, &part, &pixels, &pitch) != 0) return false;
    const size_t bytes = static_cast<size_t>(part.w) * 4;
    // Flips within the part, not the whole capacity: with a height of 3, rows 0, 1 and 2 come from
    // rows 2, 1 and 0. The two pitches can differ, so each row is copied by itself.
    for (int row = 0; row < part.h; ++row)
        std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch,
                    static_cast<const uint8_t*>(rows->pixels) +
                        static_cast<size_t>(part.h - 1 - row) * rows->pitch,
                    bytes);
    SDL_UnlockTexture(s.texture);
    return true;
}

namespace {

// Frees and forgets the entries of `entries` that were not drawn for a while.
template <class Map, class Free>
void dropIdle(Map& entries, uint64_t frame, Free free) {
    for (auto it = entries.begin(); it != entries.end();) {
        // An entry drawn in the frame just ended has a difference of 1, as the number was advanced
        // first.
        if (frame - it->second.lastDrawn > ImageCache::kIdleFrames) {
            free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

// To be called once a frame, after its drawing. Whole pictures and their surfaces are not dropped
// here; they stay until the cache is destroyed.
void ImageCache::endFrame() {
    ++frame_;
    dropIdle(slots_, frame_, [](Slot& s) {
        if (s.texture) SDL_DestroyTexture(s.texture);
    });
    dropIdle(sizedPictures_, frame_, [](SizedPicture& p) {
        if (p.texture) SDL_DestroyTexture(p.texture);
    });
    dropIdle(sized_, frame_, [](SizedSlot& s) { s.release(); });
}

}  // namespace platform::sdl
