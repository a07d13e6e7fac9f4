// Shared set-up for the game's tests: a fresh headless framework per test, a scripted wall
// clock and a temporary save folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "furniture.h"
#include "platform/framework.h"
#include "platform/headless/headless_backend.h"
#include "sprite.h"

namespace game_test {

// A folder that is removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "purrholm_test_XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A wall clock that only moves when told to.
struct ScriptedClock {
    double now = 1712000000.0;
    void install() {
        fw::set_wall_clock([this] { return now; });
    }
};

// Installs a fresh headless backend (saves go under data_root) and opens its window.
inline fw::HeadlessBackend& install_headless(int frames = 1, const std::string& data_root = "") {
    fw::reset();
    auto backend = std::make_unique<fw::HeadlessBackend>(frames, data_root);
    fw::HeadlessBackend& ref = *backend;
    fw::set_backend(std::move(backend));
    fw::Config cfg;
    cfg.title = "test";
    fw::init(cfg);
    return ref;
}

// Clears every process-wide record the game keeps, as at a fresh process start.
inline void reset_game_statics() {
    Furniture::reset_record();
    Sprite::clear();
}

}  // namespace game_test
