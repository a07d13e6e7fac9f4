// The framework's own window showing a full, unchanging scene at rest, for the idle
// measurement: every frame updates and draws, but nothing new is shown.
#include <csignal>
#include <cstdio>
#include <memory>

#include "../typical_frame.h"
#include "platform/framework/framework.h"
#include "platform/sdl/sdl_backend.h"

namespace {
void on_signal(int) {
    fw::quit();
}
}  // namespace

int main() {
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);
    try {
        fw::set_backend(std::make_unique<fw::SdlBackend>());
        fw::init(fw::Config{320, 240, "idle_scene", 30, 2, "", ""});
        const TypicalFrame frame;
        fw::run([] {}, [&] { frame.draw(); });
        fw::reset();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "idle_scene: %s\n", e.what());
        return 1;
    }
}
