// The whole contract between the framework facade (framework.h) and a platform backend.
//
// The facade owns everything that is the same on every platform: the palette, the indexed
// screen, images, fonts, blits, text and the MML synthesiser. A backend only opens a window,
// paces the frame loop, reports held inputs, shows finished frames and plays finished samples.
// Three backends implement it: SDL2 for the desktop, headless for tests, html5 for the browser.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/key_value_store.h"

namespace fw {

struct Config {
    int width = 320;
    int height = 240;
    std::string title;
    int fps = 30;
    int scale = 2;
    // The notices over the picture: the font for every character it has, and the one for the
    // rest (a folder name in any script). Without a font the notices are not drawn.
    std::string notice_font;
    std::string notice_fallback_font;
};

// Every input whose held state the game may ask for.
enum class Button {
    KeySpace,
    KeyA,
    KeyB,
    KeyLeft,
    KeyRight,
    PadA,      // gamepad 1
    PadB,      // gamepad 1
    PadLeft,   // gamepad 1 D-pad
    PadRight,  // gamepad 1 D-pad
    MouseLeft,
    Count
};

class Backend {
  public:
    // A backend holds its window and hands out callbacks that point at it: it is never copied.
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend() = default;

    // Called once by fw::init, before any other call: open a window (or canvas) that shows a
    // cfg.width x cfg.height screen at cfg.scale, titled cfg.title. Throws std::runtime_error
    // when no window can be had.
    virtual void open(const Config& cfg) = 0;

    // Called once by fw::run: call frame() once per frame at cfg.fps, without busy-waiting,
    // until the user closes the window or request_quit() is called; returns then. Input state
    // is refreshed before each frame() call. The browser backend may return at once and keep
    // calling frame() from the page's own loop.
    virtual void loop(const std::function<void()>& frame) = 0;

    // Called from anywhere (a signal handler included): end the loop after the current frame.
    virtual void request_quit() { quit_ = true; }

    // Called by the facade after a frame's draw when the picture differs from the one last
    // presented, or when needs_full_present() says so: 0xRRGGBB pixels, row by row. They stay
    // as they are until the next present, so the backend may keep the pointer, not a copy.
    virtual void present(const std::uint32_t* rgb, int width, int height) = 0;

    // Called by the facade before deciding to skip an unchanged frame: true when the window
    // lost its picture (exposed, resized) and must be presented again. Reading it clears it.
    bool needs_full_present() { return std::exchange(needs_full_present_, false); }

    // Called by the facade before each frame's draw: false while nobody can see the window
    // (minimised, hidden). The frame is then updated but neither drawn nor presented; the
    // backend asks for a full present once the window can be seen again.
    bool picture_visible() const { return picture_visible_; }

    // Called by the facade after a frame's update when the notices changed (see
    // services/notice_board.h): the lines now to show, none when there are none. The window
    // has them drawn over its picture already; a backend with room beside the picture (the
    // page) shows them there too.
    virtual void show_notices(const std::vector<std::string>& lines) { (void)lines; }

    // Called by the facade before a present: the colour that index 0 shows in this picture,
    // for a backend that surrounds the picture with a border (fullscreen, a resized window).
    void set_border_color(std::uint32_t rgb) { border_color_ = rgb; }

    // Called during a frame: whether the input is held down in this frame.
    virtual bool held(Button button) const = 0;

    // Called during a frame: the mouse position in logical screen pixels (may lie outside).
    double mouse_x() const { return mouse_x_; }
    double mouse_y() const { return mouse_y_; }

    // Called when the game wants the system mouse cursor shown or hidden over the window.
    virtual void show_cursor(bool visible) = 0;

    // Called by fw::play: start mono signed 16-bit samples on the channel, replacing what
    // plays there. Without a sound device this does nothing.
    virtual void play(int channel, const std::vector<std::int16_t>& samples, int sample_rate) = 0;

    // Called when the save store needs its folder: an existing per-user directory for the
    // vendor and application, created when missing, ending with a path separator.
    virtual std::string user_data_dir(const std::string& vendor, const std::string& app) = 0;

    // Called once when the game sets up its save: the key-value store that keeps the save on
    // this platform in place of a file (a browser's localStorage), or nothing when the save is
    // a file in user_data_dir.
    virtual std::unique_ptr<KeyValueStore> key_value_store() { return nullptr; }

  protected:
    // What the window last said, for the calls above to answer. A full present is due whenever
    // the window loses its picture, and at first, whatever the window or canvas held before.
    bool needs_full_present_ = true;
    std::atomic<bool> quit_{false};  // for a loop of the backend's own to end at
    bool picture_visible_ = true;
    std::uint32_t border_color_ = 0;  // for a backend that paints around the picture
    // Where the backend saw the mouse before this frame: off the screen until it is known.
    double mouse_x_ = -1;
    double mouse_y_ = -1;
};

}  // namespace fw
