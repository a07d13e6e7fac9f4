// The desktop program: sets up the process, installs the SDL backend and runs the game.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "game.h"
#include "platform/framework.h"
#include "platform/sdl/process_setup.h"
#include "platform/sdl/sdl_backend.h"

namespace {

void on_stop_signal(int) {
    fw::quit();
}

bool has_assets(const std::filesystem::path& dir) {
    std::error_code error;
    return std::filesystem::is_directory(dir / "images", error) &&
           std::filesystem::is_directory(dir / "fonts", error);
}

// The assets are opened by relative paths; a program started from elsewhere (a desktop
// launcher, another folder) looks for them beside its executable.
void find_assets() {
    if (has_assets(".")) return;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    const std::filesystem::path dir = exe.parent_path();
    if (has_assets(dir)) std::filesystem::current_path(dir, error);
}

}  // namespace

int main() {
    desktop::prepare_process();
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    try {
        find_assets();
        fw::set_backend(std::make_unique<fw::SdlBackend>());
        if (!desktop::claim_save()) {  // before a window opens
            fw::reset();
            return 1;
        }
        const int status = run_game();
        fw::reset();
        return status;
    } catch (const std::exception& e) {  // fw::AssetError names the file
        std::cerr << "purrholm: " << e.what() << std::endl;
        fw::reset();
        return 1;
    }
}
