// The program's own file, for finding what was installed beside it.
#pragma once

#include <filesystem>

namespace fw {

// The running program's file, even when started through a link; empty when the system does
// not say.
std::filesystem::path program_file();

}  // namespace fw
