// The desktop program: sets up the process, installs the SDL backend and runs the game.
#include <csignal>
#include <iostream>
#include <memory>

#include "game.h"
#include "platform/framework/framework.h"
#include "platform/sdl/asset_folder.h"
#include "platform/sdl/process_setup.h"
#include "platform/sdl/sdl_backend.h"

namespace {

void on_stop_signal(int) {
    fw::quit();
}

}  // namespace

int main() {
    desktop::prepare_process();
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    try {
        fw::enter_asset_folder();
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
