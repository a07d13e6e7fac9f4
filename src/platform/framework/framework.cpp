#include <algorithm>
#include <utility>

#include "platform/framework/asset_pack.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/png_reader.h"
#include "platform/services/log.h"
#include "platform/services/notice_board.h"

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

namespace {
// A game built again in the same process (on a save the player handed it) builds its palette
// again from the default colours, as at the first start.
void start_screen(FrameworkState& s, const Config& cfg) {
    s.config = cfg;
    s.overlay = Overlay(cfg.notice_font, cfg.notice_fallback_font);
    s.draws.forget();
    s.palette = default_palette();
    s.screen = Image(cfg.width, cfg.height);
    s.presented_pixels.clear();
}
}  // namespace

void init(const Config& cfg) {
    start_screen(state(), cfg);
    backend().open(cfg);
    // Every build ships the pack beside images/ and fonts/; without it the files are decoded.
    std::string problem;
    if (!AssetPack::active().open(AssetPack::File, problem)) log_line("asset pack: " + problem);
}

namespace {
// The scene with the notices over it, in a picture of its own; nothing when there are none.
const std::uint32_t* overlaid_picture(FrameworkState& s) {
    const std::vector<std::string> lines = NoticeBoard::lines();
    if (lines.empty()) return nullptr;
    // Works on a copy, so the notices never enter the screen that the next frame may keep
    // unpainted.
    s.overlaid = s.screen;
    s.overlay.draw(s.overlaid, lines, s.palette);
    s.overlaid_rgb.resize(s.overlaid.pixels().size());
    image_to_rgb(s.overlaid, s.overlaid_rgb.data());
    return s.overlaid_rgb.data();
}

void present_if_needed() {
    FrameworkState& s = state();
    // Always ask, even when the frame changed: asking clears the backend's flag.
    const bool must = s.backend->needs_full_present();
    // An unpainted frame leaves the screen as it was: only the palette can differ then.
    const bool painted = s.draws.take_screen_changed();
    const bool notices_changed = NoticeBoard::version() != s.presented_notices;
    if (!must && !notices_changed && s.palette == s.presented_palette &&
        (!painted || std::as_const(s.screen).pixels() == s.presented_pixels)) {
        return;
    }
    s.rgb_buffer.resize(s.screen.pixels().size());
    screen_to_rgb(s.rgb_buffer.data());
    const std::uint32_t* overlaid = overlaid_picture(s);
    s.backend->set_border_color(s.palette.empty() ? 0 : s.palette[0] & 0xFFFFFF);
    s.backend->present(overlaid ? overlaid : s.rgb_buffer.data(), s.screen.width(),
                       s.screen.height());
    s.presented_pixels = s.screen.pixels();
    s.presented_palette = s.palette;
    s.presented_notices = NoticeBoard::version();
}

// The page shows the notices beside the game, where a window has none to show.
void forward_notices(FrameworkState& s) {
    const std::uint64_t version = NoticeBoard::version();
    // Compares versions rather than lines, so a change to no notices at all is forwarded too.
    if (version == s.forwarded_notices) return;
    s.forwarded_notices = version;
    s.backend->show_notices(NoticeBoard::lines());
}
}  // namespace

void run(const std::function<void()>& update, const std::function<void()>& draw) {
    // Everything is loaded once the frames begin: what the pack held is only memory now.
    AssetPack::active().clear();
    Backend& shown_by = backend();
    const double frame_seconds = 1.0 / std::max(1, state().config.fps);
    shown_by.loop([&, frame_seconds] {
        update();
        NoticeBoard::advance(frame_seconds);
        forward_notices(state());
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
    // Does nothing without a backend, where backend() would throw.
    if (Backend* b = state().backend.get()) b->request_quit();
}

const std::uint32_t* shown_scene() {
    const FrameworkState& s = state();
    // The pointer leads into rgb_buffer: the next present overwrites those pixels and reset drops
    // them, so a caller that needs them longer must copy them.
    return s.rgb_buffer.empty() ? nullptr : s.rgb_buffer.data();
}

const Image& screen() {
    FrameworkState& s = state();
    // Calls recorded so far in this frame are painted first, so the reader sees them; that frame
    // can then no longer be kept unpainted.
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
    start_screen(s, Config{});
    s.presented_palette.clear();
    s.rgb_buffer.clear();
    NoticeBoard::clear();
    s.presented_notices = s.forwarded_notices = NoticeBoard::version();
    set_wall_clock(nullptr);
    forget_scanned_pngs();
    AssetPack::active().clear();
}

}  // namespace fw
