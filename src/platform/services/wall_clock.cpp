#include "platform/services/wall_clock.h"

#include <chrono>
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
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void set_wall_clock(std::function<double()> source) { wall_clock_source() = std::move(source); }

}  // namespace fw
