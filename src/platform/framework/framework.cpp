#include <utility>

#include "platform/framework/framework_state.h"
#include "platform/framework/png_reader.h"

namespace fw {

FrameworkState& state() {
    static FrameworkState instance;
    return instance;
}

void set_backend(std::unique_ptr<Backend> backend) {
    state().backend = std::move(backend);
}

Backend& backend() {
    if (!state().backend) throw std::logic_error("fw::backend: no backend was set");
    return *state().backend;
}

void init(const Config& cfg) {
    FrameworkState& s = state();
    s.config = cfg;
    s.draws.forget();
    s.screen = Image(cfg.width, cfg.height);
    s.presented_pixels.clear();
    backend().open(cfg);
}

namespace {
bool frame_differs_from_presented(const FrameworkState& s) {
    return s.screen.pixels() != s.presented_pixels || s.palette != s.presented_palette;
}

void present_if_needed() {
    FrameworkState& s = state();
    // Always ask, even when the frame changed: asking clears the backend's flag.
    const bool must = s.backend->needs_full_present();
    // An unpainted frame leaves the screen as it was: only the palette can differ then.
    const bool painted = s.draws.take_screen_changed();
    if (!must && !painted && s.palette == s.presented_palette) return;
    if (!must && !frame_differs_from_presented(s)) return;
    s.rgb_buffer.resize(s.screen.pixels().size());
    screen_to_rgb(s.rgb_buffer.data());
    s.backend->set_border_color(s.palette.empty() ? 0 : s.palette[0] & 0xFFFFFF);
    s.backend->present(s.rgb_buffer.data(), s.screen.width(), s.screen.height());
    s.presented_pixels = s.screen.pixels();
    s.presented_palette = s.palette;
}
}  // namespace

void run(const std::function<void()>& update, const std::function<void()>& draw) {
    Backend& shown_by = backend();
    shown_by.loop([&] {
        update();
        // Game time and saves go on while nobody can see the window; the picture does not.
        if (!shown_by.picture_visible()) return;
        FrameworkState& s = state();
        s.draws.begin_frame(s.screen);
        draw();
        s.draws.end_frame(s.screen);
        present_if_needed();
    });
}

void quit() {
    if (Backend* b = state().backend.get()) b->request_quit();
}

const Image& screen() {
    FrameworkState& s = state();
    s.draws.flush(s.screen);
    return s.screen;
}

bool btn(Button button) {
    return backend().held(button);
}
double mouse_x() {
    return backend().mouse_x();
}
double mouse_y() {
    return backend().mouse_y();
}
void mouse(bool visible) {
    backend().show_cursor(visible);
}

void play(int channel, const Melody& melody) {
    backend().play(channel, melody.samples(), Melody::SampleRate);
}

std::string user_data_dir(const std::string& vendor, const std::string& app) {
    return backend().user_data_dir(vendor, app);
}

std::unique_ptr<KeyValueStore> key_value_store() {
    return backend().key_value_store();
}

void reset() {
    FrameworkState& s = state();
    s.backend.reset();
    s.draws.forget();
    s.config = Config{};
    s.palette = default_palette();
    s.screen = Image(s.config.width, s.config.height);
    s.presented_pixels.clear();
    s.presented_palette.clear();
    s.rgb_buffer.clear();
    set_wall_clock(nullptr);
    forget_scanned_pngs();
}

}  // namespace fw
