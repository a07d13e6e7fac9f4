// The least any program can do that wakes 30 times a second: read the clock and sleep to the
// next frame. A minimised game must still wake every frame to update, so this is the floor
// under its CPU figure; the window measurement prints it beside the game's.
#include <poll.h>

#include <chrono>
#include <csignal>

namespace {
constexpr int Fps = 30;
volatile std::sig_atomic_t stop = 0;
void on_signal(int) {
    stop = 1;
}
}  // namespace

int main() {
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(1'000'000 / Fps);
    auto deadline = Clock::now();
    while (!stop) {
        deadline += period;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() > 0) ::poll(nullptr, 0, static_cast<int>(left.count()));
    }
    return 0;
}
