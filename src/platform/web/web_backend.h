// The backend of the browser build: a canvas for the screen, html5 events and the Gamepad API
// for input, Web Audio for sound, and the page's own timer for the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input_latch.h"

struct EmscriptenKeyboardEvent;
struct EmscriptenMouseEvent;
struct EmscriptenFocusEvent;

namespace fw {

class WebBackend : public Backend {
  public:
    // The browser's KeyboardEvent.code of each key the game asks for.
    static constexpr const char* KeySpaceCode = "Space";
    static constexpr const char* KeyACode = "KeyA";
    static constexpr const char* KeyBCode = "KeyB";
    static constexpr const char* KeyLeftCode = "ArrowLeft";
    static constexpr const char* KeyRightCode = "ArrowRight";
    // Buttons of the standard gamepad mapping, and how far the left stick must lean to count.
    static constexpr int PadButtonA = 0;
    static constexpr int PadButtonB = 1;
    static constexpr int PadButtonLeft = 14;
    static constexpr int PadButtonRight = 15;
    static constexpr double StickThreshold = 0.5;

    WebBackend() = default;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void open(const Config& cfg) override;
    void loop(const std::function<void()>& frame) override;
    void request_quit() override;
    void present(const std::uint32_t* rgb, int width, int height) override;
    bool needs_full_present() override;
    bool held(Button button) const override;
    double mouse_x() const override { return mouse_x_; }
    double mouse_y() const override { return mouse_y_; }
    void show_cursor(bool visible) override;
    void play(int channel, const std::vector<std::int16_t>& samples, int sample_rate) override;
    std::string user_data_dir(const std::string& vendor, const std::string& app) override;

  private:
    static void _tick(void* self);
    static int _on_key(int type, const EmscriptenKeyboardEvent* event, void* self);
    static int _on_mouse(int type, const EmscriptenMouseEvent* event, void* self);
    static int _on_blur(int type, const EmscriptenFocusEvent* event, void* self);

    void _run_frame();
    void _register_events();
    void _sample_input();
    InputLatch::States _sample_gamepad() const;
    void _move_mouse(long client_x, long client_y);

    Config cfg_;
    std::function<void()> frame_;
    bool first_present_pending_ = true;
    bool gamepads_usable_ = false;
    InputLatch inputs_;
    double mouse_x_ = -1;
    double mouse_y_ = -1;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace fw
