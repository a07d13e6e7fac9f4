#include "platform/services/wall_clock.h"

#include <time.h>

#include <utility>

namespace fw {
namespace {
std::function<double()>& wall_clock_source() {
    static std::function<double()> source;
    return source;
}
}  // namespace

double wall_clock() {
    if (const auto& source = wall_clock_source()) return source();
    // Seconds and nanoseconds apart: a count of nanoseconds in 64 bits ends in 2262, and
    // a clock set before 1970 gives a negative time that is just as usable.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void set_wall_clock(std::function<double()> source) { wall_clock_source() = std::move(source); }

}  // namespace fw
