#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cstring>
#include <stdexcept>

#include "platform/support/stick_rule.h"
#include "platform/web/local_storage.h"

extern "C" {
// Implemented in web_glue.js.
int purrholm_open_canvas(int width, int height, int scale, const char* title);
void purrholm_present(const std::uint8_t* rgba, int width, int height);
void purrholm_canvas_rect(double* left_top_width_height);
void purrholm_show_cursor(int visible);
void purrholm_show_notices(const char* lines);
void purrholm_play(int channel, const std::int16_t* samples, int count, int sample_rate);
void purrholm_record_frame_cost(double milliseconds);
void purrholm_keep_stack_for_loop();
void purrholm_run_frames(int fps, void (*tick)(void*), void* self);
void purrholm_stop_frames();
void purrholm_listen_for_pointer(void (*on_pointer)(void*, double, double, int), void* self);
int purrholm_gamepads_usable();
}

namespace fw {
namespace {

int index_of(Button button) {
    return static_cast<int>(button);
}

struct KeyRole {
    const char* code;
    Button button;
};

constexpr KeyRole KeyRoles[] = {
    {WebBackend::KeySpaceCode, Button::KeySpace}, {WebBackend::KeyACode, Button::KeyA},
    {WebBackend::KeyBCode, Button::KeyB},         {WebBackend::KeyLeftCode, Button::KeyLeft},
    {WebBackend::KeyRightCode, Button::KeyRight},
};

// What the glue reports with each pointer event (mouse, touch or pen, primary pointer only).
enum PointerState { PointerMoved = -1, PointerUp = 0, PointerDown = 1 };

void make_dirs(const std::string& path) {
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        mkdir(path.substr(0, at).c_str(), 0755);
    }
}

}  // namespace

void WebBackend::open(const Config& cfg) {
    cfg_ = cfg;
    if (!purrholm_open_canvas(cfg.width, cfg.height, cfg.scale, cfg.title.c_str())) {
        throw std::runtime_error("no canvas: the page has no 2D <canvas id=\"canvas\">");
    }
    rgba_.assign(static_cast<std::size_t>(cfg.width) * cfg.height * 4, 0);
    gamepads_usable_ = purrholm_gamepads_usable() != 0;
    _register_events();
}

void WebBackend::_register_events() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, this, true, &WebBackend::_on_key);
    emscripten_set_keyup_callback(window, this, true, &WebBackend::_on_key);
    emscripten_set_blur_callback(window, this, true, &WebBackend::_on_blur);
    emscripten_set_visibilitychange_callback(this, true, &WebBackend::_on_visibility);
    purrholm_listen_for_pointer(&WebBackend::_on_pointer, this);
}

// The page keeps calling the frame after loop() has unwound the C++ stack back to the browser,
// so whatever called loop() must stay untouched: the glue keeps that stack reserved.
void WebBackend::loop(const std::function<void()>& frame) {
    frame_ = frame;
    purrholm_keep_stack_for_loop();
    purrholm_run_frames(cfg_.fps, &WebBackend::_tick, this);
    emscripten_exit_with_live_runtime();
}

void WebBackend::request_quit() {
    purrholm_stop_frames();
}

void WebBackend::_tick(void* self) {
    static_cast<WebBackend*>(self)->_run_frame();
}

void WebBackend::_run_frame() {
    const double started = emscripten_get_now();
    _sample_input();
    frame_();
    purrholm_record_frame_cost(emscripten_get_now() - started);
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

// A canvas keeps its picture; only the very first frame must be shown whatever it holds.
bool WebBackend::needs_full_present() {
    const bool needed = first_present_pending_;
    first_present_pending_ = false;
    return needed;
}

bool WebBackend::held(Button button) const {
    return inputs_.held(button);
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
    const std::string dir = "/home/web_user/.local/share/" + vendor + "/" + app + "/";
    make_dirs(dir);
    return dir;
}

std::unique_ptr<KeyValueStore> WebBackend::key_value_store() {
    if (!LocalStorage::reachable()) return nullptr;
    return std::make_unique<LocalStorage>();
}

void WebBackend::_sample_input() {
    inputs_.begin_frame(_sample_gamepad());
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
        pad_held[index_of(Button::PadA)] = button(PadButtonA);
        pad_held[index_of(Button::PadB)] = button(PadButtonB);
        pad_held[index_of(Button::PadLeft)] =
            button(PadButtonLeft) || StickRule::leans_left(stick_x);
        pad_held[index_of(Button::PadRight)] =
            button(PadButtonRight) || StickRule::leans_right(stick_x);
        break;  // gamepad 1 is the first one connected
    }
    return pad_held;
}

// The canvas is shown at whatever size fits the page, so positions are mapped through its
// box as it stands at each event.
void WebBackend::_move_mouse(double client_x, double client_y) {
    double rect[4];
    purrholm_canvas_rect(rect);
    if (rect[2] <= 0 || rect[3] <= 0) return;
    mouse_x_ = (client_x - rect[0]) * cfg_.width / rect[2];
    mouse_y_ = (client_y - rect[1]) * cfg_.height / rect[3];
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

// A touch or a pen is the left mouse button where it touches.
void WebBackend::_on_pointer(void* self, double client_x, double client_y, int state) {
    auto* backend = static_cast<WebBackend*>(self);
    backend->_move_mouse(client_x, client_y);
    if (state != PointerMoved) backend->inputs_.set_down(Button::MouseLeft, state == PointerDown);
}

// Keys released while another window had the focus never report their release here.
int WebBackend::_on_blur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebBackend*>(self)->inputs_.release_all();
    return false;
}

// The same for a page that was hidden behind another tab.
int WebBackend::_on_visibility(int, const EmscriptenVisibilityChangeEvent*, void* self) {
    static_cast<WebBackend*>(self)->inputs_.release_all();
    return false;
}

}  // namespace fw
