// Screenshots on POSIX systems.
#include <time.h>

#include "platform/support/screenshot.h"

namespace fw {

const char Screenshot::PathSeparator = '/';
const char* const Screenshot::NoFolderReason = "no home folder to keep pictures in";

std::tm Screenshot::local_time(std::time_t when) {
    // Zeroed first, so that the fields have defined values even if localtime_r fails to convert
    // the time.
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

}  // namespace fw
