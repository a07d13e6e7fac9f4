// The desktop backend: an SDL2 window with a renderer that scales the logical screen, the
// keyboard, the first game controller, the mouse and one queued audio stream.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/backend.h"
#include "platform/input_latch.h"

namespace fw {

class SdlBackend : public Backend {
  public:
    SdlBackend() = default;
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void open(const Config& cfg) override;
    void loop(const std::function<void()>& frame) override;
    void request_quit() override { quit_ = true; }
    void present(const std::uint32_t* rgb, int width, int height) override;
    bool needs_full_present() override { return std::exchange(needs_present_, false); }
    bool held(Button button) const override;
    double mouse_x() const override { return mouse_x_; }
    double mouse_y() const override { return mouse_y_; }
    void show_cursor(bool visible) override;
    void play(int channel, const std::vector<std::int16_t>& samples, int sample_rate) override;
    std::string user_data_dir(const std::string& vendor, const std::string& app) override;

    static constexpr int SampleRate = 22050;
    static constexpr int DeviceBufferSamples = 1024;
    static constexpr int TrailingSilenceSamples = 2 * DeviceBufferSamples;

  private:
    void open_audio();
    void pause_drained_audio();
    void handle_events();
    void handle_window_event(const SDL_WindowEvent& event);
    void open_first_controller();
    void set_mouse_from_window(int x, int y);
    void refresh_held();
    void latch_event(const SDL_Event& event);
    bool is_open_controller(SDL_JoystickID id) const;

    Config config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_GameController* controller_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    bool audio_playing_ = false;
    std::atomic<bool> quit_{false};
    bool needs_present_ = true;
    InputLatch latch_;
    double mouse_x_ = -1, mouse_y_ = -1;
};

}  // namespace fw
