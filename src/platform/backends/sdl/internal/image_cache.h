// Renderer textures for Image widgets: picture files (content paths, loaded once through
// SDL2_image) and engine Textures (uploaded again whenever their version changes).
#pragma once

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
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
    // The last upload of `texture`, or nullptr before its first upload. Rows are stored
    // as the Texture holds them (bottom to top): draw flipped vertically. Valid until
    // the next endFrame.
    SDL_Texture* texture(const std::shared_ptr<Texture>& texture);
    // Frees the uploads of Textures that no longer exist.
    void endFrame();

  private:
    struct Upload {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
    };
    SDL_Renderer* renderer_;
    const Files& files_;
    Log& log_;
    std::unordered_map<std::string, SDL_Texture*> pictures_;
    std::unordered_map<const Texture*, Upload> uploads_;
    std::vector<Rgba> expanded_;
};

}  // namespace platform::sdl
