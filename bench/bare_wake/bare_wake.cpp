// The least any program can do that wakes 30 times a second: read the clock and sleep to the
// next frame. A minimised game must still wake every frame to update, so this is the floor
// under its CPU figure; the window measurement prints it beside the game's. It runs until
// it is killed.
#include <poll.h>

#include <chrono>

int main() {
    using Clock = std::chrono::steady_clock;
    constexpr int Fps = 30;
    const auto period = std::chrono::microseconds(1'000'000 / Fps);
    auto deadline = Clock::now();
    for (;;) {
        deadline += period;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() > 0) ::poll(nullptr, 0, static_cast<int>(left.count()));
    }
}
