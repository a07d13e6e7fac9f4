// The wall clock: seconds since the epoch as a real number. Game time, the save's time stamps
// and the names of set-aside saves all read it.
#pragma once

#include <functional>

namespace fw {

double wall_clock();

// For tests, which drive time themselves; an empty source restores the system clock.
void set_wall_clock(std::function<double()> source);

}  // namespace fw
