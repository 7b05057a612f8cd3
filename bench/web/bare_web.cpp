// The baseline the web game is measured against: a bare SDL2 + SDL2_ttf program for
// the browser. It fills the canvas, draws one line of text into a full-window texture
// and then, every frame, clears and copies that texture to the screen: the least a
// game that redraws each frame can do. After its first frame it sets
// `window.ludoFirstFrame` to the page's clock, which the benchmark reads.
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

namespace {

struct Bare {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;
    bool first = true;
};

void drawFrame(void* arg) {
    auto* bare = static_cast<Bare*>(arg);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(bare->renderer, 0, 0, 0, 255);
    SDL_RenderClear(bare->renderer);
    SDL_RenderCopy(bare->renderer, bare->frame, nullptr, nullptr);
    SDL_RenderPresent(bare->renderer);
    if (bare->first) {
        bare->first = false;
        EM_ASM(window.ludoFirstFrame = performance.now());
    }
}

}  // namespace

int main() {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    if (width <= 0 || height <= 0) width = 540, height = 960;
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_web: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, width, height, 0);
    static Bare bare;
    bare.renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    TTF_Font* font = TTF_OpenFont("/font.ttf", 32);
    if (!bare.renderer || !font) {
        std::fprintf(stderr, "bare_web: %s\n", SDL_GetError());
        return 1;
    }
    // The full-window picture: a green fill with the text on it.
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 20, 90, 60));
    if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Ludo", SDL_Color{255, 255, 255, 255})) {
        SDL_Rect where{20, 20, text->w, text->h};
        SDL_BlitSurface(text, nullptr, picture, &where);
        SDL_FreeSurface(text);
    }
    bare.frame = SDL_CreateTextureFromSurface(bare.renderer, picture);
    SDL_FreeSurface(picture);
    emscripten_set_main_loop_arg(drawFrame, &bare, 0, 0);
    return 0;
}
