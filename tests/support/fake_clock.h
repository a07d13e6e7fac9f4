// Stands in for the wall clock while alive: the time is `now`, which moves only when the test
// moves it.
#pragma once

#include "platform/services/wall_clock.h"

class FakeClock {
  public:
    static constexpr double DefaultStart = 1712000000.0;

    explicit FakeClock(double start = DefaultStart) : now(start) { install(); }
    ~FakeClock() { fw::set_wall_clock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Puts it back in place after something restored the real clock (fw::reset does).
    void install() {
        fw::set_wall_clock([this] { return now; });
    }
    void set(double t) { now = t; }
    void advance(double seconds) { now += seconds; }

    double now;
};
