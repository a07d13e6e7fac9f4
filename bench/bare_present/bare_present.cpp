// The least an SDL program can do to show a 320x240 picture at scale 2 and 30 frames a
// second: upload a streaming texture and present it every frame. The idle measurement
// compares the game framework against it.
#include <SDL.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
constexpr int Width = 320, Height = 240, Scale = 2, Fps = 30;
// A signal handler may write this type, and volatile makes the frame loop read it afresh on each
// pass.
volatile std::sig_atomic_t stop = 0;
void on_signal(int) {
    stop = 1;
}
}  // namespace

int main() {
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_present: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare_present", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, Width * Scale, Height * Scale, 0);
    // Each object is created only if the one before it exists, so the single texture check below
    // covers all three and SDL_GetError still describes the first failure.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, Width, Height)
                                    : nullptr;
    if (!texture) {
        std::fprintf(stderr, "bare_present: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, Width, Height);
    std::vector<std::uint32_t> pixels(Width * Height);
    // Every row is the same ramp: column 1 holds 0x010203, column 2 holds 0x020406.
    for (int i = 0; i < Width * Height; ++i) pixels[i] = (i % Width) * 0x010203u;

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 deadline = SDL_GetPerformanceCounter();
    while (!stop) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) stop = 1;
        }
        // The pitch is in bytes, 320 * 4 = 1280. The upload repeats although the pixels never
        // change.
        SDL_UpdateTexture(texture, nullptr, pixels.data(), Width * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        // Counting from the previous deadline, not from the present time, keeps drawing time from
        // lengthening the period.
        deadline += frequency / Fps;
        const Uint64 now = SDL_GetPerformanceCounter();
        // The wait is rounded down to whole milliseconds: 20.7 ms left sleeps for 20. A late frame
        // restarts the schedule from now, so missed frames are not made up in a burst.
        if (now < deadline)
            SDL_Delay(static_cast<Uint32>((deadline - now) * 1000 / frequency));
        else
            deadline = now;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
