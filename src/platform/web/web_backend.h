// The backend of the browser build: a canvas for the screen, key and pointer events and the
// Gamepad API for input, Web Audio for sound, and the page's animation frames for the loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/backend.h"
#include "platform/support/input_latch.h"

struct EmscriptenKeyboardEvent;

namespace fw {

class WebBackend : public Backend {
  public:
    // Buttons of the standard gamepad mapping. The left stick counts as the D-pad by the
    // shared rule of stick_rule.h.
    static constexpr int PadButtonA = 0;
    static constexpr int PadButtonB = 1;
    static constexpr int PadButtonLeft = 14;
    static constexpr int PadButtonRight = 15;

    void open(const Config& cfg) override;
    void loop(const std::function<void()>& frame) override;
    void request_quit() override;
    void present(const std::uint32_t* rgb, int width, int height) override;
    bool held(Button button) const override { return inputs_.held(button); }
    void show_cursor(bool visible) override;
    void show_notices(const std::vector<std::string>& lines) override;
    void play(int channel, const std::vector<std::int16_t>& samples, int sample_rate) override;
    std::string user_data_dir(const std::string& vendor, const std::string& app) override;
    std::unique_ptr<KeyValueStore> key_value_store() override;

  private:
    static void _tick(void* self);
    static int _on_key(int type, const EmscriptenKeyboardEvent* event, void* self);
    static void _on_pointer(void* self, double x, double y, int state);

    InputLatch::States _sample_gamepad() const;

    Config cfg_;
    std::function<void()> frame_;
    bool gamepads_usable_ = false;
    InputLatch inputs_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace fw
