// Renderer textures for Image widgets: picture files (content paths, loaded once through
// SDL2_image) and engine Textures. An Image that shows Textures has one renderer texture
// of its own, a slot, refreshed whenever what it shows changes (the next frame of a GIF,
// a new version): the memory they take stays one texture per widget, however many
// Textures pass through it.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/texture.h"

namespace platform::sdl {

class ImageCache {
  public:
    ImageCache(SDL_Renderer* renderer, const Files& files, Log& log);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The picture at a content path, or nullptr when it cannot be read (said once in the
    // log per path). Valid for the life of the cache.
    SDL_Texture* picture(const std::string& path);
    // The slot of the widget `slot` showing the last upload of `texture`, or nullptr
    // before its first upload. Rows are stored as the Texture holds them (bottom to
    // top): draw flipped vertically. Valid until the next endFrame.
    SDL_Texture* texture(const void* slot, const std::shared_ptr<Texture>& texture);
    // For a software renderer: the picture at a content path already scaled to `width` x
    // `height` (its pixels those of SDL's own scaled copy of it, made once per size), or
    // nullptr when it cannot be read or the size is empty. Drawing it is a plain copy of
    // the same size, which allocates nothing; a scaled copy makes a scratch surface each
    // time. Valid until the next endFrame.
    SDL_Texture* sizedPicture(const std::string& path, int width, int height);
    // A renderer texture and the part of it to copy.
    struct Sized {
        SDL_Texture* texture = nullptr;
        SDL_Rect part{0, 0, 0, 0};
    };
    // For a software renderer: the slot of `slot` holding the last upload of `texture`
    // already scaled to `width` x `height` and turned the right way up, in `part` of its
    // renderer texture, or nullptr before its first upload (or when the size is empty).
    // Its pixels are those SDL's software renderer makes for a flipped, scaled copy, made
    // again only when the picture or the size changes, in surfaces kept with room to
    // spare, so that drawing it is a plain copy of the same size, which allocates nothing.
    // Valid until the next call or endFrame.
    const Sized* sizedTexture(const void* slot, const std::shared_ptr<Texture>& texture, int width,
                              int height);
    // Frees the slots that were not drawn for a while (their widget is hidden or gone).
    void endFrame();
    // How many slots there are, for tests and measurements.
    size_t slotCount() const { return slots_.size() + sized_.size(); }
    // How many pictures are kept at a size of their own, for tests.
    size_t sizedPictureCount() const { return sizedPictures_.size(); }

    // Frames a slot stays without being drawn before it is freed.
    static constexpr uint64_t kIdleFrames = 600;

  private:
    struct Slot {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::weak_ptr<Texture> shown;  // what the texture holds now
        uint64_t version = 0;
        uint64_t lastDrawn = 0;  // frame number
    };
    // A slot for sizedTexture: the upload as it is (rows bottom to top, RGBA), when the
    // size differs that stretched and then in ARGB, and the renderer texture that shows
    // those rows the right way up (in the format SDL's own copy would blit from).
    struct SizedSlot {
        SDL_Surface* source = nullptr;
        SDL_Surface* stretched = nullptr;
        SDL_Surface* converted = nullptr;
        SDL_Texture* texture = nullptr;
        int capacityWidth = 0, capacityHeight = 0;  // of the surfaces and the texture
        Sized sized;                                // what they hold now
        std::weak_ptr<Texture> shown;
        uint64_t version = 0;
        uint64_t lastDrawn = 0;
        void release();
    };
    static bool refill(SizedSlot& s, const Texture& source);
    // A picture at one size: its texture and when it was last drawn.
    struct SizedPicture {
        SDL_Texture* texture = nullptr;
        uint64_t lastDrawn = 0;
    };
    // The picture's pixels in its texture's format, read again from the file.
    SDL_Surface* pictureSurface(const std::string& path, SDL_Texture* texture);
    SDL_Renderer* renderer_;
    const Files& files_;
    Log& log_;
    std::unordered_map<std::string, SDL_Texture*> pictures_;
    std::unordered_map<const void*, Slot> slots_;
    std::unordered_map<const void*, SizedSlot> sized_;
    std::unordered_map<std::string, SDL_Surface*> pictureSurfaces_;
    struct SizeKey {
        std::string path;
        int width, height;
    };
    // What a lookup asks for: the path is not copied, so finding a picture drawn before
    // allocates nothing.
    struct SizeQuery {
        std::string_view path;
        int width, height;
    };
    struct SizeKeyHash {
        using is_transparent = void;
        size_t operator()(const SizeQuery& k) const {
            return std::hash<std::string_view>()(k.path) ^ (static_cast<size_t>(k.width) << 20) ^
                   static_cast<size_t>(k.height);
        }
        size_t operator()(const SizeKey& k) const {
            return (*this)(SizeQuery{k.path, k.width, k.height});
        }
    };
    struct SizeKeyEqual {
        using is_transparent = void;
        static SizeQuery query(const SizeKey& k) { return {k.path, k.width, k.height}; }
        static SizeQuery query(const SizeQuery& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const SizeQuery x = query(a), y = query(b);
            return x.path == y.path && x.width == y.width && x.height == y.height;
        }
    };
    std::unordered_map<SizeKey, SizedPicture, SizeKeyHash, SizeKeyEqual> sizedPictures_;
    std::vector<Rgba> expanded_;
    uint64_t frame_ = 0;
};

}  // namespace platform::sdl
