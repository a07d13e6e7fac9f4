/*
 * Runs the scripted frames and makes the folder for saved data, both without a window. The hooks
 * run on either side of each frame and see its number through frame() too.
 */
#include "platform/headless/headless_backend.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/services/fresh_folder.h"

namespace fw {

void HeadlessBackend::loop(const std::function<void()>& frame) {
    // Both conditions are read anew before each frame, so a hook may change the frame count, and a
    // frame that quits still gets its after_frame call.
    for (int n = 1; n <= frames_to_run_ && !quit_; ++n) {
        frame_ = n;
        if (before_frame) before_frame(n);
        frame();
        if (after_frame) after_frame(n);
    }
}

bool HeadlessBackend::held(Button button) const {
    const int i = static_cast<int>(button);
    return i >= 0 && i < static_cast<int>(Button::Count) && held_[i];
}

std::string HeadlessBackend::user_data_dir(const std::string& vendor, const std::string& app) {
    if (data_root_.empty()) {
        // Kept in data_root_, so later calls answer with the same temporary folder.
        data_root_ =
            make_fresh_folder(std::filesystem::temp_directory_path(), "purrholm-data-").string();
    }
    // One separator on every system, so that tests expect the same text everywhere.
    const std::string dir = data_root_ + "/" + vendor + "/" + app;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) throw std::runtime_error("cannot make " + dir + ": " + error.message());
    return dir + "/";
}

}  // namespace fw
