#include "platform/sdl/asset_folder.h"

#include <system_error>

namespace fw {

std::filesystem::path program_file() {
    std::error_code error;
    // The link names the program file itself, even when it was started through a symlink.
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) file.clear();
    return file;
}

}  // namespace fw
