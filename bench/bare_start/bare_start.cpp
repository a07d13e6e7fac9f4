// The least an SDL program does to show its first picture on the game's path: the software
// renderer without framebuffer acceleration, a 640x480 window, one 320x240 frame uploaded and
// presented. The start-up measurements time the game against it (scripts/measure_startup.sh,
// scripts/measure_windows.sh). It keeps the picture until it is closed or killed, so that a
// measurement that watches the screen can see it.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

int main(int, char**) {
    constexpr int Width = 320, Height = 240, Scale = 2;
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare_start", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          Width * Scale, Height * Scale, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, Width, Height)
                                    : nullptr;
    if (!texture) {
        std::fprintf(stderr, "bare_start: %s\n", SDL_GetError());
        return 1;
    }
    // Light enough everywhere for a watcher that waits until most of the window is not black.
    const std::vector<std::uint32_t> pixels(Width * Height, 0xFF8090A0u);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), Width * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    // The window manager may expose it again after the present: show the frame once more then.
    SDL_Event event;
    while (SDL_WaitEventTimeout(&event, 30000)) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    }
    SDL_Quit();
    return 0;
}
