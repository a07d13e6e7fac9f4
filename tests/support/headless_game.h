// A fresh headless framework for a test of the scene, and the game's process-wide records put
// back as a new process would find them.
#pragma once

#include <memory>
#include <string>

#include "furniture.h"
#include "platform/framework/framework.h"
#include "platform/headless/headless_backend.h"
#include "sprite.h"

namespace game_test {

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
    Furniture::reset_record_for_tests();
    Sprite::clear_for_tests();
}

}  // namespace game_test
