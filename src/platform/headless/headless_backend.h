// A backend without a window, for tests and benchmarks: it runs a fixed number of frames,
// takes scripted input, keeps every presented picture readable and records the sounds played.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/backend.h"

namespace fw {

class HeadlessBackend : public Backend {
  public:
    struct PlayedSound {
        int frame;
        int channel;
        std::size_t sample_count;
    };

    explicit HeadlessBackend(int frames_to_run = 1, std::string data_root = "")
        : frames_to_run_(frames_to_run), data_root_(std::move(data_root)) {}

    // Called before frame n (counting from 1): script input and clock here.
    std::function<void(int frame)> before_frame;
    // Called after frame n was updated, drawn and offered for presentation: look at it here.
    std::function<void(int frame)> after_frame;

    void set_held(Button button, bool held) { held_[static_cast<int>(button)] = held; }
    void set_mouse(double x, double y) {
        mouse_x_ = x;
        mouse_y_ = y;
    }
    void set_frames_to_run(int frames) { frames_to_run_ = frames; }

    int frame() const { return frame_; }
    int present_count() const { return present_count_; }
    const std::vector<std::uint32_t>& last_presented() const { return last_presented_; }
    const std::vector<PlayedSound>& played() const { return played_; }
    bool cursor_visible() const { return cursor_visible_; }
    void expose() { needs_full_present_ = true; }  // as if the window lost its picture
    // As if the window were minimised (false) or shown again (true, which also exposes it).
    void set_visible(bool visible) {
        needs_full_present_ = needs_full_present_ || (visible && !picture_visible_);
        picture_visible_ = visible;
    }
    std::uint32_t border_color() const { return border_color_; }
    // As a browser does: the game keeps its save in this store instead of a file.
    void set_key_value_store(std::unique_ptr<KeyValueStore> store) { store_ = std::move(store); }

    // Backend
    void open(const Config&) override {}
    void loop(const std::function<void()>& frame) override;
    void present(const std::uint32_t* rgb, int width, int height) override {
        last_presented_.assign(rgb, rgb + static_cast<std::size_t>(width) * height);
        ++present_count_;
    }
    bool held(Button button) const override;
    void show_cursor(bool visible) override { cursor_visible_ = visible; }
    void show_notices(const std::vector<std::string>& lines) override {
        shown_notices_.push_back(lines);
    }
    // Every set of notice lines handed over, in order.
    const std::vector<std::vector<std::string>>& shown_notices() const { return shown_notices_; }
    void play(int channel, const std::vector<std::int16_t>& samples, int) override {
        played_.push_back({frame_, channel, samples.size()});
    }
    // A folder under data_root (a fresh temporary folder when data_root is empty).
    std::string user_data_dir(const std::string& vendor, const std::string& app) override;
    std::unique_ptr<KeyValueStore> key_value_store() override { return std::move(store_); }

  private:
    int frames_to_run_;
    std::string data_root_;
    int frame_ = 0;
    int present_count_ = 0;
    bool held_[static_cast<int>(Button::Count)] = {};
    bool cursor_visible_ = false;
    std::vector<std::vector<std::string>> shown_notices_;
    std::vector<std::uint32_t> last_presented_;
    std::vector<PlayedSound> played_;
    std::unique_ptr<KeyValueStore> store_;
};

}  // namespace fw
