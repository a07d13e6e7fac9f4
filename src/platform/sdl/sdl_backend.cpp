#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/sdl/window_icon.h"
#include "platform/sdl/window_system.h"
#include "platform/services/log.h"
#include "platform/services/notice_board.h"
#include "platform/support/data_folder.h"
#include "platform/support/pictures_folder.h"
#include "platform/support/screen_fit.h"
#include "platform/support/screenshot.h"
#include "platform/support/stick_rule.h"

namespace fw {

namespace {
[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// Which of the game's inputs an SDL key (by scancode) or gamepad button is.
struct Role {
    int code;
    Button button;
};
constexpr Role KeyRoles[] = {{SDL_SCANCODE_SPACE, Button::KeySpace},
                             {SDL_SCANCODE_A, Button::KeyA},
                             {SDL_SCANCODE_B, Button::KeyB},
                             {SDL_SCANCODE_LEFT, Button::KeyLeft},
                             {SDL_SCANCODE_RIGHT, Button::KeyRight}};
constexpr Role PadRoles[] = {{SDL_CONTROLLER_BUTTON_A, Button::PadA},
                             {SDL_CONTROLLER_BUTTON_B, Button::PadB},
                             {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Button::PadLeft},
                             {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Button::PadRight}};

template <std::size_t Count>
void set_down(InputLatch& latch, const Role (&roles)[Count], int code, bool down) {
    for (const Role& role : roles) {
        if (role.code == code) latch.set_down(role.button, down);
    }
}

// The folder as the player knows it: "Pictures/Purrholm", in the words of the desktop's own
// name for the pictures folder.
std::string folder_words(const std::string& pictures) {
    const std::string name = pictures.substr(pictures.find_last_of("/\\") + 1);
    return name + Screenshot::PathSeparator + SdlBackend::PicturesSubfolder;
}
}  // namespace

SdlBackend::SdlBackend() : data_base_(DataFolder::base()) {}

SdlBackend::~SdlBackend() {
    audio_.close();
    if (controller_) SDL_GameControllerClose(controller_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlBackend::open(const Config& cfg) {
    config_ = cfg;
    // The game starting again on a dropped save keeps its window, where the player dropped it.
    if (window_) {
        needs_full_present_ = true;
        return;
    }
    // A window of big pixels needs no GPU: the software renderer over the X11 shared memory
    // framebuffer opens in tens of milliseconds and spares the GL driver's memory, where a GL
    // context (software-emulated on many machines) takes hundreds. The environment may still
    // choose otherwise through SDL's own variables.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // SDL drops a click that comes right after the window gains the focus, taking it for the
    // click that focused the window; so a click just after restoring the window did nothing.
    // The game's window is all furniture: every click on it counts.
    SDL_SetHintWithPriority(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1", SDL_HINT_DEFAULT);
    WindowSystem::start_video();
    // A save file dropped onto the window is how a cat comes over from the browser.
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    // The size counts in the desktop's own units, so a desktop that scales its interface
    // shows the window at the same apparent size, with more pixels to scale into.
    // Hidden until it has its icons: a window manager reads them when it takes the window on,
    // and one that does so before they are set may miss the change and keep a scaled picture.
    window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               cfg.width * cfg.scale, cfg.height * cfg.scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) fail("cannot open a window");
    x11_bit_ = watch_.watch(WindowSystem::hold_display(window_));
    set_window_icon(window_);
    SDL_ShowWindow(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) fail("cannot create a renderer");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 cfg.width, cfg.height);
    if (!texture_) fail("cannot create the screen texture");
    // The frame's pixels carry no alpha: copy them as they are.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
}

void SdlBackend::loop(const std::function<void()>& frame) {
    const Uint64 ticks_per_second = SDL_GetPerformanceFrequency();
    const Uint64 period = ticks_per_second / std::max(1, config_.fps);
    Uint64 deadline = SDL_GetPerformanceCounter();
    dropped_save_taken_ = false;
    // The first picture comes before the first events: those of a window just shown (its
    // focus, the keyboard's state) cost SDL round trips to the display, and they keep for a frame.
    bool first_frame = true;
    while (!quit_ && !dropped_save_taken_) {
        if (!first_frame && events_due()) handle_events();
        first_frame = false;
        if (quit_ || dropped_save_taken_) break;
        if (channel_ && ((news_ & channel_bit_) || !channel_bit_)) {
            news_ &= ~channel_bit_;
            channel_->serve([this] { bring_forward(); });
        }
        refresh_held();
        audio_.settle();
        frame();
        if (!opening_finished_) finish_opening();
        // Sleep to an absolute deadline so the pace does not drift; after a long frame (the
        // catch-up) start afresh rather than rush to make up the missed frames.
        deadline += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= deadline) {
            deadline = now;
            continue;
        }
        sleep_until(deadline, now);
    }
}

// SDL's event pump is most of what an unseen frame costs. While nobody can see the window
// only news from the display matters (shown again, closed), so the pump runs when the X
// connection had something to read during the last sleep, and once a second besides.
bool SdlBackend::events_due() {
    return picture_visible_ || !x11_bit_ || (news_ & x11_bit_) ||
           ++frames_since_events_ >= config_.fps;
}

// The sleep listens to the channel and, unseen, to the X connection (seen, the events are read
// every frame anyway); it reads the clock again only when news cut it short, since a clock read
// is a fair part of what an unseen frame costs.
void SdlBackend::sleep_until(Uint64 deadline, Uint64 now) {
    const Uint64 ticks_per_second = SDL_GetPerformanceFrequency();
    const auto milliseconds = [&](Uint64 from) {
        return static_cast<Uint32>((deadline - from) * 1000 / ticks_per_second);
    };
    if (!watch_.watching()) {
        SDL_Delay(milliseconds(now));
        return;
    }
    const unsigned news = watch_.wait(static_cast<int>(milliseconds(now)));
    if (!news) return;
    news_ |= news;
    const Uint64 woken = SDL_GetPerformanceCounter();
    if (woken < deadline) SDL_Delay(milliseconds(woken));
}

void SdlBackend::serve_show_requests(InstanceChannel* channel) {
    channel_ = channel;
    channel_bit_ = watch_.watch(channel->waitable());
}

// The player asked for the game by starting it again, so the window comes forward even where
// the window manager would keep a program from taking the focus by itself.
void SdlBackend::bring_forward() {
    SDL_ShowWindow(window_);
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
    WindowSystem::activate(window_);
}

void SdlBackend::handle_events() {
    frames_since_events_ = 0;
    news_ &= ~x11_bit_;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        latch_event(event);
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                return;
            case SDL_KEYDOWN:
                run(window_command(event.key));
                break;
            case SDL_WINDOWEVENT:
                handle_window_event(event.window);
                break;
            case SDL_DROPFILE:
                take_dropped_file(event.drop.file);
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
        // Nobody can see the picture until the window comes back, so none is drawn.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            picture_visible_ = false;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            picture_visible_ = true;
            needs_full_present_ = true;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            keep_within_output_cap();
            needs_full_present_ = true;
            break;
        default:
            break;
    }
}

WindowCommand window_command(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN || key.repeat) return WindowCommand::None;
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (sym == SDLK_F11 || (enter && (mod & KMOD_ALT))) return WindowCommand::ToggleFullscreen;
    // M goes by its label, wherever the layout puts it; with Ctrl, Alt or the system key it
    // belongs to a shortcut of the desktop.
    if (sym == SDLK_m && !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
        return WindowCommand::ToggleMute;
    }
    if (sym == SDLK_F12) return WindowCommand::Screenshot;
    return WindowCommand::None;
}

void SdlBackend::run(WindowCommand command) {
    switch (command) {
        case WindowCommand::ToggleFullscreen:
            toggle_fullscreen();
            break;
        case WindowCommand::ToggleMute:
            toggle_mute();
            break;
        case WindowCommand::Screenshot:
            take_screenshot();
            break;
        case WindowCommand::None:
            break;
    }
}

bool SdlBackend::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                          SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlBackend::toggle_fullscreen() {
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    needs_full_present_ = true;
}

// Someone who started the game from a launcher has no terminal: the window says it too.
void SdlBackend::toggle_mute() {
    const bool muted = audio_.toggle_mute();
    const char* sign = !audio_.has_device() ? "No sound device" : muted ? "Sound off" : "Sound on";
    log_line(sign);
    NoticeBoard::post_sign(sign);
}

// The picture is the scene alone: the sign this posts, and any other notice, stay out of it. A
// picture presented without the frame loop has no notices on it and is taken as it is.
void SdlBackend::take_screenshot() {
    const std::uint32_t* scene = shown_scene() ? shown_scene() : shown_;
    if (!scene) {
        log_line("Screenshot not saved: nothing is shown yet");
        NoticeBoard::post_sign("Picture not saved: nothing is shown yet");
        return;
    }
    try {
        const std::string folder = PicturesFolder::find();
        const std::string path = Screenshot::save(
            scene, config_.width, config_.height,
            folder.empty() ? folder : folder + Screenshot::PathSeparator + PicturesSubfolder,
            config_.title, std::time(nullptr));
        log_line("Screenshot saved: " + path);
        NoticeBoard::post_sign("Picture saved in " + folder_words(folder));
    } catch (const std::exception& e) {
        log_line(std::string("Screenshot not saved: ") + e.what());
        NoticeBoard::post_sign(std::string("Picture not saved: ") + e.what());
    }
}

// Of several files dropped at once, the first the handler takes is the one played.
void SdlBackend::take_dropped_file(char* file) {
    if (!file) return;
    const std::string path = file;
    SDL_free(file);
    if (drop_handler_ && !dropped_save_taken_) dropped_save_taken_ = drop_handler_(path);
}

bool SdlBackend::is_open_controller(SDL_JoystickID id) const {
    return controller_ && id == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
}

// What the first picture need not wait for, done once it is shown. Looking for gamepads takes
// a fair part of a start (under Wine about 40 ms), and each of the window's size limits costs
// SDL several round trips to the X server; no frame before the first could use a pad, and no
// player resizes a window within a frame. The events are pumped first, since Wine puts a
// presented picture on the screen only when the program next asks for its messages. A pad
// plugged in already is opened here, so it plays from the second frame on.
void SdlBackend::finish_opening() {
    opening_finished_ = true;
    SDL_PumpEvents();
    SDL_SetWindowMinimumSize(window_, std::min(MinimumWidth, config_.width),
                             std::min(MinimumHeight, config_.height));
    SDL_SetWindowMaximumSize(window_, output_cap(), output_cap());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) open_first_controller();
}

void SdlBackend::open_first_controller() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    }
}

// Presses arrive as events, so one that is released again before the next frame (a quick
// click or tap) is still seen by that frame.
void SdlBackend::latch_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            set_down(latch_, KeyRoles, event.key.keysym.scancode, event.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Only the first gamepad plays.
            if (!is_open_controller(event.cbutton.which)) break;
            set_down(latch_, PadRoles, event.cbutton.button,
                     event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                latch_.set_down(Button::MouseLeft, event.type == SDL_MOUSEBUTTONDOWN);
                clicked_ = clicked_ || event.type == SDL_MOUSEBUTTONDOWN;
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

// The left stick leaning far enough counts as the D-pad, as in the browser.
InputLatch::States SdlBackend::poll_stick() const {
    InputLatch::States polled{};
    if (!controller_) return polled;
    const double x =
        StickRule::from_raw(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
    InputLatch::entry(polled, Button::PadLeft) = StickRule::leans_left(x);
    InputLatch::entry(polled, Button::PadRight) = StickRule::leans_right(x);
    return polled;
}

void SdlBackend::refresh_held() {
    if (!picture_visible_) {
        // Nobody plays a window they cannot see.
        latch_.begin_frame();
        return;
    }
    latch_.begin_frame(poll_stick());
    int x = 0, y = 0, window_width = 0, window_height = 0, output_width = 0, output_height = 0;
    SDL_GetMouseState(&x, &y);
    if (std::exchange(clicked_, false)) pointer_in_window(x, y);
    SDL_GetWindowSize(window_, &window_width, &window_height);
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    const ScreenFit fit(config_.width, config_.height, output_width, output_height);
    mouse_x_ = fit.logical_x(x, window_width);
    mouse_y_ = fit.logical_y(y, window_height);
}

// SDL knows the pointer from the motion it saw. A window restored from minimised under a pointer
// that moved meanwhile sees no motion until the pointer moves again, so a click right after the
// restore would land where the pointer was before. A click asks the display where it is now.
void SdlBackend::pointer_in_window(int& x, int& y) const {
    int global_x = 0, global_y = 0, window_x = 0, window_y = 0;
    SDL_GetGlobalMouseState(&global_x, &global_y);
    SDL_GetWindowPosition(window_, &window_x, &window_y);
    x = global_x - window_x;
    y = global_y - window_y;
}

int SdlBackend::output_cap() const {
    SDL_RendererInfo info{};
    int cap = MaximumOutputSide;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) cap = std::min(cap, info.max_texture_width);
        if (info.max_texture_height > 0) cap = std::min(cap, info.max_texture_height);
    }
    return cap;
}

// Asked without the renderer, which would first make its copy of the whole window.
bool SdlBackend::within_output_cap() const {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    return width <= output_cap() && height <= output_cap();
}

// Window managers mostly keep to the maximum size the window asks for; this is for those that
// do not, and for a window resized with no window manager at all.
void SdlBackend::keep_within_output_cap() {
    if (within_output_cap()) return;
    int width = 0, height = 0, output_width = 0, output_height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    SDL_GetWindowSizeInPixels(window_, &output_width, &output_height);
    // In window units, for a window whose pixels may be finer than its units.
    const auto capped = [cap = output_cap()](int units, int pixels) {
        return static_cast<int>(
            std::min<long long>(units, 1LL * units * cap / std::max(1, pixels)));
    };
    log_line("Window too large, shrunk to the largest picture the renderer takes");
    SDL_SetWindowSize(window_, capped(width, output_width), capped(height, output_height));
}

void SdlBackend::present(const std::uint32_t* rgb, int width, int height) {
    if (!within_output_cap()) {
        // Shown once the window is back within the cap.
        needs_full_present_ = true;
        return;
    }
    shown_ = rgb;
    SDL_UpdateTexture(texture_, nullptr, rgb, width * static_cast<int>(sizeof(std::uint32_t)));
    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    const ScreenFit fit(width, height, output_width, output_height);
    const SDL_Rect picture{fit.x(), fit.y(), fit.width(), fit.height()};
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(border_color_ >> 16),
                           static_cast<Uint8>(border_color_ >> 8),
                           static_cast<Uint8>(border_color_), 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    SDL_RenderPresent(renderer_);
}

std::string SdlBackend::user_data_dir(const std::string& vendor, const std::string& app) {
    return DataFolder::make(data_base_, vendor, app);
}

}  // namespace fw
