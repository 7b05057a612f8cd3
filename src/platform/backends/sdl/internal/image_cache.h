// Renderer textures for Image widgets: picture files (content paths, loaded once through
// SDL2_image) and engine Textures. An Image that shows Textures has one renderer texture
// of its own, a slot, refreshed whenever what it shows changes (the next frame of a GIF,
// a new version): the memory they take stays one texture per widget, however many
// Textures pass through it.
#pragma once

#include <SDL.h>

#include <memory>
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
    // The slot of the widget `slot` showing the last upload of `texture`, or nullptr
    // before its first upload. Rows are stored as the Texture holds them (bottom to
    // top): draw flipped vertically. Valid until the next endFrame.
    SDL_Texture* texture(const void* slot, const std::shared_ptr<Texture>& texture);
    // Frees the slots that were not drawn for a while (their widget is hidden or gone).
    void endFrame();
    // How many slots there are, for tests and measurements.
    size_t slotCount() const { return slots_.size(); }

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
    SDL_Renderer* renderer_;
    const Files& files_;
    Log& log_;
    std::unordered_map<std::string, SDL_Texture*> pictures_;
    std::unordered_map<const void*, Slot> slots_;
    std::vector<Rgba> expanded_;
    uint64_t frame_ = 0;
};

}  // namespace platform::sdl
