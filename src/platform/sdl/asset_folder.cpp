#include "platform/sdl/asset_folder.h"

#include <SDL.h>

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
std::optional<fs::path> find_asset_folder(const fs::path& working, const fs::path& program_folder) {
    if (!program_folder.empty()) {
        if (holds_assets(program_folder)) return program_folder;
        const fs::path installed = (program_folder / InstalledAssetFolder).lexically_normal();
        if (holds_assets(installed)) return installed;
    }
    if (holds_assets(working)) return working;
    return std::nullopt;
}

void enter_asset_folder() {
    std::error_code error;
    const fs::path working = fs::current_path(error);
    if (error) return;
    // The program file's own folder, even when it was started through a link. SDL's answer ends
    // with a separator, which parent_path() drops.
    fs::path program_folder;
    if (char* base = SDL_GetBasePath()) {
        program_folder = fs::u8path(base).parent_path();
        SDL_free(base);
    }
    const std::optional<fs::path> folder = find_asset_folder(working, program_folder);
    if (folder && *folder != working) fs::current_path(*folder, error);
}

}  // namespace fw
