#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/support/data_folder.h"
#include "platform/support/stick_rule.h"
#include "platform/web/local_storage.h"

extern "C" {
// Implemented in web_glue.js.
int purrholm_open_canvas(int width, int height, const char* title);
void purrholm_present(const std::uint8_t* rgba, int width, int height);
void purrholm_show_cursor(int visible);
void purrholm_show_notices(const char* lines);
void purrholm_play(int channel, const std::int16_t* samples, int count, int sample_rate);
void purrholm_run_frames(int fps, void (*tick)(void*), void* self);
void purrholm_stop_frames();
void purrholm_listen_for_pointer(void (*on_pointer)(void*, double, double, int), void* self);
int purrholm_gamepads_usable();
}

namespace fw {
namespace {

struct KeyRole {
    const char* code;
    Button button;
};

// The browser's KeyboardEvent.code of each key the game asks for.
constexpr KeyRole KeyRoles[] = {
    {"Space", Button::KeySpace},    {"KeyA", Button::KeyA},           {"KeyB", Button::KeyB},
    {"ArrowLeft", Button::KeyLeft}, {"ArrowRight", Button::KeyRight},
};

// What the glue reports with each pointer event (mouse, touch or pen, primary pointer only).
enum PointerState { PointerMoved = -1, PointerUp = 0, PointerDown = 1 };

}  // namespace

void WebBackend::open(const Config& cfg) {
    cfg_ = cfg;
    if (!purrholm_open_canvas(cfg.width, cfg.height, cfg.title.c_str())) {
        throw std::runtime_error("no canvas: the page has no 2D <canvas id=\"canvas\">");
    }
    gamepads_usable_ = purrholm_gamepads_usable() != 0;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, true, &WebBackend::_on_key);
    emscripten_set_keyup_callback(window, this, true, &WebBackend::_on_key);
    // Keys released while another window had the focus, or while the page was hidden behind
    // another tab, never report their release here.
    const auto release_all = [](int, const auto*, void* self) -> EM_BOOL {
        static_cast<WebBackend*>(self)->inputs_.release_all();
        return EM_FALSE;
    };
    emscripten_set_blur_callback(window, this, true, release_all);
    emscripten_set_visibilitychange_callback(this, true, release_all);
    purrholm_listen_for_pointer(&WebBackend::_on_pointer, this);
}

// The page keeps calling the frame after loop() has unwound the C++ stack back to the browser,
// so whatever called loop() must stay untouched: the glue keeps that stack reserved.
void WebBackend::loop(const std::function<void()>& frame) {
    frame_ = frame;
    purrholm_run_frames(cfg_.fps, &WebBackend::_tick, this);
    emscripten_exit_with_live_runtime();
}

void WebBackend::request_quit() {
    purrholm_stop_frames();
}

// The glue times each call for the page's frame costs.
void WebBackend::_tick(void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    backend->inputs_.begin_frame(backend->_sample_gamepad());
    backend->frame_();
}

void WebBackend::present(const std::uint32_t* rgb, int width, int height) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    rgba_.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        rgba_[i * 4 + 0] = static_cast<std::uint8_t>(rgb[i] >> 16);
        rgba_[i * 4 + 1] = static_cast<std::uint8_t>(rgb[i] >> 8);
        rgba_[i * 4 + 2] = static_cast<std::uint8_t>(rgb[i]);
        rgba_[i * 4 + 3] = 0xff;
    }
    purrholm_present(rgba_.data(), width, height);
}

// One line feed between lines: the page shows them one under the other.
void WebBackend::show_notices(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    purrholm_show_notices(joined.c_str());
}

void WebBackend::show_cursor(bool visible) {
    purrholm_show_cursor(visible ? 1 : 0);
}

void WebBackend::play(int channel, const std::vector<std::int16_t>& samples, int sample_rate) {
    if (samples.empty()) return;
    purrholm_play(channel, samples.data(), static_cast<int>(samples.size()), sample_rate);
}

// The browser build keeps its save in localStorage; this folder lives in the page's memory
// only and is here for callers that still ask for one.
std::string WebBackend::user_data_dir(const std::string& vendor, const std::string& app) {
    return DataFolder::make("/home/web_user/.local/share", vendor, app);
}

std::unique_ptr<KeyValueStore> WebBackend::key_value_store() {
    return std::make_unique<LocalStorage>();
}

InputLatch::States WebBackend::_sample_gamepad() const {
    InputLatch::States pad_held{};
    if (!gamepads_usable_) return pad_held;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return pad_held;
    const int count = emscripten_get_num_gamepads();
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent pad;
        if (emscripten_get_gamepad_status(index, &pad) != EMSCRIPTEN_RESULT_SUCCESS) continue;
        if (!pad.connected) continue;
        const auto button = [&pad](int b) { return b < pad.numButtons && pad.digitalButton[b]; };
        const double stick_x = pad.numAxes > 0 ? pad.axis[0] : 0.0;
        InputLatch::entry(pad_held, Button::PadA) = button(PadButtonA);
        InputLatch::entry(pad_held, Button::PadB) = button(PadButtonB);
        InputLatch::entry(pad_held, Button::PadLeft) =
            button(PadButtonLeft) || StickRule::leans_left(stick_x);
        InputLatch::entry(pad_held, Button::PadRight) =
            button(PadButtonRight) || StickRule::leans_right(stick_x);
        break;  // gamepad 1 is the first one connected
    }
    return pad_held;
}

int WebBackend::_on_key(int type, const EmscriptenKeyboardEvent* event, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    for (const KeyRole& role : KeyRoles) {
        if (std::strcmp(event->code, role.code) != 0) continue;
        backend->inputs_.set_down(role.button, type == EMSCRIPTEN_EVENT_KEYDOWN);
        return true;  // keeps Space and the arrows from scrolling the page
    }
    return false;
}

// A touch or a pen is the left mouse button where it touches. The position is in game pixels;
// over a canvas with no box on the page it is not a number, and the mouse stays where it was.
void WebBackend::_on_pointer(void* self, double x, double y, int state) {
    auto* backend = static_cast<WebBackend*>(self);
    if (std::isfinite(x) && std::isfinite(y)) {
        backend->mouse_x_ = x;
        backend->mouse_y_ = y;
    }
    if (state != PointerMoved) backend->inputs_.set_down(Button::MouseLeft, state == PointerDown);
}

}  // namespace fw
