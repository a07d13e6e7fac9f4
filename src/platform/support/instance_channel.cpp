/*
 * Turns a steady-clock deadline into a wait in whole milliseconds, cut towards zero: 49.9 ms left
 * gives 49.
 */
#include "platform/support/instance_channel.h"

#include <algorithm>

namespace fw {

std::chrono::milliseconds time_left(std::chrono::steady_clock::time_point deadline) {
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now()));
}

}  // namespace fw
