// The registry of the classes whose images feed the palette. Each registered class offers a
// static image_files(); the palette is built from all of them before any image is loaded.
#pragma once

#include <string>
#include <vector>

class Sprite {
public:
    using ImageFilesFn = std::vector<std::string> (*)();

    template <typename T>
    static void register_class() {
        sprites().push_back(&T::image_files);
    }

    // Every registered class's image paths, in registration order.
    static std::vector<std::string> image_files();
    // Empties the registry, for a second start-up in one process.
    static void clear_for_tests() { sprites().clear(); }

private:
    static std::vector<ImageFilesFn>& sprites();
};
