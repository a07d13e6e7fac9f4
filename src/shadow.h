// An oval floor shadow, drawn under the broom and under the cat.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "utilities.h"

class Shadow {
public:
    static constexpr const char* File = "images/floor_shadow.png";
    static constexpr Vec2 Size{96, 32};

    explicit Shadow(double scale);

    static std::vector<std::string> image_files() { return {File}; }

    // An absent centre hides the shadow until a later update gives it one.
    void update(std::optional<Vec2> new_center) { center = new_center; }
    void show() const;

    fw::Image image;
    double scale;
    std::optional<Vec2> center;
};
