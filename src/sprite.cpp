/*
 * Gathers image paths from the registered functions; the function-local static list exists from
 * its first use, whatever the start-up order.
 */
#include "sprite.h"

std::vector<Sprite::ImageFilesFn>& Sprite::sprites() {
    static std::vector<ImageFilesFn> registered;
    return registered;
}

std::vector<std::string> Sprite::image_files() {
    std::vector<std::string> files;
    for (ImageFilesFn fn : sprites()) {
        for (std::string& path : fn()) files.push_back(std::move(path));
    }
    return files;
}
