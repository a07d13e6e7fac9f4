// The desktop backend: an SDL2 window that shows the logical screen at the largest whole
// scale that fits (fullscreen too), the keyboard, the first game controller, the mouse and
// one queued audio stream; plus the window's own keys (fullscreen, mute, screenshot).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/backend.h"
#include "platform/sdl/connection_watch.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/support/input_latch.h"
#include "platform/support/instance_channel.h"

namespace fw {

// The keys that act on the window rather than on the game: F11 and Alt+Enter toggle
// fullscreen, M toggles sound, F12 takes a screenshot. None of them is a game key.
enum class WindowCommand { None, ToggleFullscreen, ToggleMute, Screenshot };

// The command a key press asks for. Held keys repeat; only the first press counts.
WindowCommand window_command(const SDL_KeyboardEvent& key);

class SdlBackend : public Backend {
  public:
    static constexpr int MinimumWidth = 320;
    static constexpr int MinimumHeight = 240;
    static constexpr const char* PicturesSubfolder = "Purrholm";
    // The largest picture presented, per side, in output pixels. The software renderer keeps a
    // copy of the whole window (this size costs 256 MB) and fails beyond what its sizes can
    // count; an 8K screen still fits. A larger window is shrunk back to it.
    static constexpr int MaximumOutputSide = 8192;

    // Takes the data folder from the environment: construct it before the working folder
    // changes.
    SdlBackend();
    ~SdlBackend() override;

    void open(const Config& cfg) override;
    void loop(const std::function<void()>& frame) override;
    void present(const std::uint32_t* rgb, int width, int height) override;
    bool held(Button button) const override { return latch_.held(button); }
    void show_cursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
    // One stream serves every channel; the game only plays on channel 0.
    void play(int, const std::vector<std::int16_t>& samples, int sample_rate) override {
        audio_.play(samples, sample_rate);
    }
    std::string user_data_dir(const std::string& vendor, const std::string& app) override;

    bool fullscreen() const;
    // From now on, a copy of the same user started later, asking through the channel, gets
    // this window restored, raised and focused.
    void serve_show_requests(InstanceChannel* channel);
    // A file dropped onto the window goes to the handler. When it answers true, the frame loop
    // ends once this frame's events are handled (the game starts again on what it took); a
    // later loop keeps the window.
    void on_file_dropped(std::function<bool(const std::string&)> handler) {
        drop_handler_ = std::move(handler);
    }

  private:
    bool events_due();
    void sleep_until(Uint64 deadline, Uint64 now);
    void handle_events();
    void handle_window_event(const SDL_WindowEvent& event);
    void bring_forward();
    void run(WindowCommand command);
    int output_cap() const;
    bool within_output_cap() const;
    void keep_within_output_cap();
    void toggle_fullscreen();
    void toggle_mute();
    void take_screenshot();
    void finish_opening();
    void open_first_controller();
    void refresh_held();
    void pointer_in_window(int& x, int& y) const;
    InputLatch::States poll_stick() const;
    void latch_event(const SDL_Event& event);
    void take_dropped_file(char* file);
    bool is_open_controller(SDL_JoystickID id) const;

    std::string data_base_;
    Config config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_GameController* controller_ = nullptr;
    bool opening_finished_ = false;
    SdlAudio audio_;
    const std::uint32_t* shown_ = nullptr;  // the picture last presented
    // Unseen, the sleep wakes for the X connection; seen or not, for a later copy's ask.
    ConnectionWatch watch_;
    unsigned x11_bit_ = 0;
    unsigned channel_bit_ = 0;
    int frames_since_events_ = 0;
    unsigned news_ = 0;  // the bits of the connections that had news in a sleep, until served
    InputLatch latch_;
    bool clicked_ = false;  // a left button press since the last frame
    InstanceChannel* channel_ = nullptr;
    std::function<bool(const std::string&)> drop_handler_;
    bool dropped_save_taken_ = false;  // ends this loop, not the program
};

}  // namespace fw
