// The least any program can do that wakes 30 times a second: one sleep to an absolute
// deadline per frame, with no clock read and nothing else. A minimised game must still wake
// every frame to update, so this is the floor under its CPU figure; the window measurement
// prints it beside the game's. It runs until it is killed.
#include <time.h>

int main() {
    constexpr long NanosecondsPerSecond = 1'000'000'000L;
    constexpr long Fps = 30;
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    for (;;) {
        deadline.tv_nsec += NanosecondsPerSecond / Fps;
        if (deadline.tv_nsec >= NanosecondsPerSecond) {
            deadline.tv_nsec -= NanosecondsPerSecond;
            ++deadline.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    }
}
