// The baseline that the game's start is measured against: a bare SDL2 + SDL2_ttf
// program that opens a window of the given size with the software renderer, draws one
// line of text and presents that first frame, says so on stderr, then quits.
//
// Given SECONDS, it goes on for that long as the floor of a game at rest: FPS frames a
// second (60 unless given), each copying one full-window texture and presenting it.
//
//     bare_window WIDTHxHEIGHT FONT_FILE [SECONDS [FPS]]
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

int main(int argc, char** argv) {
    int width = 540, height = 960;
    if (argc < 3 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: bare_window WIDTHxHEIGHT FONT_FILE\n");
        return 2;
    }
    // As the game does: present software frames without the GL stack.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    TTF_Font* font = TTF_OpenFont(argv[2], 32);
    if (!renderer || !font) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Ludo", SDL_Color{255, 255, 255, 255});
    SDL_Texture* texture = text ? SDL_CreateTextureFromSurface(renderer, text) : nullptr;
    SDL_SetRenderDrawColor(renderer, 20, 90, 60, 255);
    SDL_RenderClear(renderer);
    if (texture) {
        const SDL_Rect where{20, 20, text->w, text->h};
        SDL_RenderCopy(renderer, texture, nullptr, &where);
    }
    SDL_RenderPresent(renderer);
    std::fputs("first frame on screen\n", stderr);  // the line the timing harness waits for

    double seconds = 0, fps = 60;
    if (argc > 4 && (std::sscanf(argv[4], "%lf", &fps) != 1 || fps <= 0)) fps = 60;
    if (argc > 3 && std::sscanf(argv[3], "%lf", &seconds) == 1 && seconds > 0) {
        SDL_Texture* screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_STREAMING, width, height);
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        const Uint64 start = SDL_GetPerformanceCounter();
        for (Uint64 frame = 1;; ++frame) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            SDL_RenderCopy(renderer, screen, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            const double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
            if (now >= seconds) break;
            const double next = static_cast<double>(frame) / fps;
            if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000));
        }
        SDL_DestroyTexture(screen);
    }

    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
