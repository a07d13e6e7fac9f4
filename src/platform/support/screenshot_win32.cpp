// Screenshots on Windows.
#include <time.h>

#include "platform/support/screenshot.h"

namespace fw {

const char Screenshot::PathSeparator = '\\';
const char* const Screenshot::NoFolderReason = "no pictures folder to keep pictures in";

std::tm Screenshot::local_time(std::time_t when) {
    std::tm local{};
    // Microsoft's version takes the result first and the time second, the opposite order to
    // localtime_r on POSIX.
    localtime_s(&local, &when);
    return local;
}

}  // namespace fw
