#include "platform/sdl/asset_folder.h"

#include <system_error>

// The install rules pass the layout they install with; this is GNUInstallDirs' default.
#ifndef PURRHOLM_INSTALLED_ASSET_FOLDER
#define PURRHOLM_INSTALLED_ASSET_FOLDER "../share/purrholm"
#endif

namespace fw {

const char* const InstalledAssetFolder = PURRHOLM_INSTALLED_ASSET_FOLDER;

namespace fs = std::filesystem;

namespace {

bool holds_assets(const fs::path& dir) {
    std::error_code error;
    return fs::is_directory(dir / "images", error) && fs::is_directory(dir / "fonts", error);
}

}  // namespace

// A copy's own assets come first: a home folder that happens to hold images/ and fonts/ must
// neither stop an installed game nor lend it foreign pictures.
std::optional<fs::path> find_asset_folder(const fs::path& working, const fs::path& executable) {
    if (!executable.empty()) {
        const fs::path beside = executable.parent_path();
        if (holds_assets(beside)) return beside;
        const fs::path installed = (beside / InstalledAssetFolder).lexically_normal();
        if (holds_assets(installed)) return installed;
    }
    if (holds_assets(working)) return working;
    return std::nullopt;
}

void enter_asset_folder() {
    std::error_code error;
    const fs::path working = fs::current_path(error);
    if (error) return;
    const std::optional<fs::path> folder = find_asset_folder(working, program_file());
    if (folder && *folder != working) fs::current_path(*folder, error);
}

}  // namespace fw
