// Where the desktop program finds its images/ and fonts/, which it opens by relative paths.
#pragma once

#include <filesystem>
#include <optional>

namespace fw {

// The data folder of an installed copy, relative to the folder of its executable.
extern const char* const InstalledAssetFolder;

// The first folder that holds both images/ and fonts/: the executable's folder (a copy run
// from its build or unpacked folder; empty when the system does not say), else the installed
// data folder, else the working folder (a copy with no assets of its own, such as one built
// elsewhere). Nothing when none does.
std::optional<std::filesystem::path> find_asset_folder(const std::filesystem::path& working,
                                                       const std::filesystem::path& program_folder);

// Makes the asset folder the working folder. Without one the working folder stays, and the
// first asset that fails to open names itself.
void enter_asset_folder();

}  // namespace fw
