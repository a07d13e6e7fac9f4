#include "platform/sdl/sdl_backend.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace fw {

namespace {
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

struct KeyRole {
    SDL_Scancode code;
    Button button;
};
constexpr KeyRole KeyRoles[] = {{SDL_SCANCODE_SPACE, Button::KeySpace},
                                {SDL_SCANCODE_A, Button::KeyA},
                                {SDL_SCANCODE_B, Button::KeyB},
                                {SDL_SCANCODE_LEFT, Button::KeyLeft},
                                {SDL_SCANCODE_RIGHT, Button::KeyRight}};

struct PadRole {
    Uint8 sdl_button;
    Button button;
};
constexpr PadRole PadRoles[] = {{SDL_CONTROLLER_BUTTON_A, Button::PadA},
                                {SDL_CONTROLLER_BUTTON_B, Button::PadB},
                                {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Button::PadLeft},
                                {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Button::PadRight}};
}  // namespace

SdlBackend::~SdlBackend() {
    if (audio_) SDL_CloseAudioDevice(audio_);
    if (controller_) SDL_GameControllerClose(controller_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlBackend::open(const Config& cfg) {
    config_ = cfg;
    // A 640x480 window of big pixels needs no GPU: the software renderer over the X11 shared
    // memory framebuffer opens in tens of milliseconds and spares the GL driver's memory, where
    // a GL context (software-emulated on many machines) takes hundreds. The environment may
    // still choose otherwise through SDL's own variables.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) fail("cannot start SDL");
    window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               cfg.width * cfg.scale, cfg.height * cfg.scale, SDL_WINDOW_RESIZABLE);
    if (!window_) fail("cannot open a window");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) fail("cannot create a renderer");
    SDL_RenderSetLogicalSize(renderer_, cfg.width, cfg.height);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 cfg.width, cfg.height);
    if (!texture_) fail("cannot create the screen texture");
    // The frame's pixels carry no alpha: copy them as they are.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    open_first_controller();
    open_audio();
}

void SdlBackend::open_audio() {
    SDL_AudioSpec want{};
    want.freq = SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = DeviceBufferSamples;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    if (!audio_) {
        std::printf("No sound device: running silently\n");
        std::fflush(stdout);
    }
}

// A running device feeds silence all the time; pausing it between sounds keeps the idle
// program from waking up for nothing.
void SdlBackend::pause_drained_audio() {
    if (audio_playing_ && SDL_GetQueuedAudioSize(audio_) == 0) {
        SDL_PauseAudioDevice(audio_, 1);
        audio_playing_ = false;
    }
}

void SdlBackend::loop(const std::function<void()>& frame) {
    const Uint64 ticks_per_second = SDL_GetPerformanceFrequency();
    const Uint64 period = ticks_per_second / std::max(1, config_.fps);
    Uint64 deadline = SDL_GetPerformanceCounter();
    while (!quit_) {
        handle_events();
        if (quit_) break;
        refresh_held();
        pause_drained_audio();
        frame();
        // Sleep to an absolute deadline so the pace does not drift; after a long frame (the
        // catch-up) start afresh rather than rush to make up the missed frames.
        deadline += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= deadline) {
            deadline = now;
            continue;
        }
        SDL_Delay(static_cast<Uint32>((deadline - now) * 1000 / ticks_per_second));
    }
}

void SdlBackend::handle_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        latch_event(event);
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                return;
            case SDL_WINDOWEVENT:
                handle_window_event(event.window);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (!controller_) open_first_controller();
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (is_open_controller(event.cdevice.which)) {
                    SDL_GameControllerClose(controller_);
                    controller_ = nullptr;
                    latch_.release_all();
                    open_first_controller();
                }
                break;
            default:
                break;
        }
    }
}

void SdlBackend::handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            needs_present_ = true;
            break;
        default:
            break;
    }
}

bool SdlBackend::is_open_controller(SDL_JoystickID id) const {
    return controller_ && id == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
}

void SdlBackend::open_first_controller() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    }
}

// The renderer letterboxes the logical screen; its mapping gives the logical pixel.
void SdlBackend::set_mouse_from_window(int x, int y) {
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, x, y, &lx, &ly);
    mouse_x_ = lx;
    mouse_y_ = ly;
}

// Presses arrive as events, so one that is released again before the next frame (a quick
// click or tap) is still seen by that frame.
void SdlBackend::latch_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            for (const KeyRole& role : KeyRoles) {
                if (event.key.keysym.scancode == role.code) {
                    latch_.set_down(role.button, event.type == SDL_KEYDOWN);
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Only the first gamepad plays.
            if (!is_open_controller(event.cbutton.which)) break;
            for (const PadRole& role : PadRoles) {
                if (event.cbutton.button == role.sdl_button) {
                    latch_.set_down(role.button, event.type == SDL_CONTROLLERBUTTONDOWN);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                latch_.set_down(Button::MouseLeft, event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus are never reported.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) latch_.release_all();
            break;
        default:
            break;
    }
}

void SdlBackend::refresh_held() {
    latch_.begin_frame();
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    set_mouse_from_window(x, y);
}

bool SdlBackend::held(Button button) const { return latch_.held(button); }

void SdlBackend::present(const std::uint32_t* rgb, int width, int height) {
    SDL_UpdateTexture(texture_, nullptr, rgb, width * static_cast<int>(sizeof(std::uint32_t)));
    (void)height;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlBackend::show_cursor(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::play(int channel, const std::vector<std::int16_t>& samples, int sample_rate) {
    // One stream serves every channel; the game only plays on channel 0.
    (void)channel;
    if (!audio_ || sample_rate != SampleRate) return;
    SDL_ClearQueuedAudio(audio_);
    SDL_QueueAudio(audio_, samples.data(),
                   static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    // Trailing silence fills the device's own buffer, so pausing once the queue is empty
    // never cuts the end of the sound.
    static const std::vector<std::int16_t> silence(TrailingSilenceSamples, 0);
    SDL_QueueAudio(audio_, silence.data(),
                   static_cast<Uint32>(silence.size() * sizeof(std::int16_t)));
    SDL_PauseAudioDevice(audio_, 0);
    audio_playing_ = true;
}

std::string SdlBackend::user_data_dir(const std::string& vendor, const std::string& app) {
    char* path = SDL_GetPrefPath(vendor.c_str(), app.c_str());
    if (!path) fail("cannot find the user data folder");
    std::string dir(path);
    SDL_free(path);
    return dir;
}

}  // namespace fw
