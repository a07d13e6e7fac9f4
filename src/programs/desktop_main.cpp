// The desktop program: sets up the process, installs the SDL backend and runs the game.
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>

#include "game.h"
#include "platform/framework/framework.h"
#include "platform/sdl/asset_folder.h"
#include "programs/process_setup.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/services/stop_request.h"

namespace {

void on_stop_signal(int) {
    fw::request_stop();
    fw::quit();
}

}  // namespace

int main() {
    desktop::prepare_process();
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    try {
        // The backend settles the data folder before the asset folder becomes the working one.
        auto backend = std::make_unique<fw::SdlBackend>();
        fw::SdlBackend& sdl = *backend;
        fw::set_backend(std::move(backend));
        fw::enter_asset_folder();
        if (const std::optional<int> status = desktop::claim_save(sdl)) {  // before a window opens
            fw::reset();
            return *status;
        }
        sdl.on_file_dropped(open_save_file);
        const int status = run_game();
        fw::reset();
        return status;
    } catch (const std::exception& e) {  // fw::AssetError names the file
        std::cerr << "purrholm: " << e.what() << std::endl;
        fw::reset();
        return 1;
    }
}
