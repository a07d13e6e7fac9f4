// The synthesized items lying beside the desk, each with its quality, sorted around the cat
// for depth: items whose foot is not below the cat's feet are drawn before the cat.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "item.h"
#include "platform/framework/framework.h"
#include "utilities.h"

class ItemPile {
public:
    static constexpr const char* File = "images/item.png";
    static constexpr const char* FontFile = "fonts/VictoriaBold-8.bdf";
    static constexpr Vec2 ImageSize{48, 48};
    static constexpr Vec2 Size{48, 48};
    static constexpr Range2 Range{230, 150, 50, 70};
    static constexpr Vec2 LabelOffset{-5, 10};
    static constexpr TextOutline LabelOutline{{{0, -1}, {-1, 1}, {2, 1}, {1, 1}}};

    // Where one item lies this frame, worked out once in update for the two draw calls.
    struct Placed {
        Vec2 center;
        double foot;
        std::string label;
        // Every pixel it would draw is drawn again by items drawn after it, so it is not drawn.
        bool hidden = false;
    };

    ItemPile();

    static Placed place(const Item& item);

    void update(const std::vector<Item>& record_items, double new_cat_y);
    void show_behind() const { _show(false); }
    void show_ahead() const { _show(true); }

    std::optional<std::vector<Item>> items;
    std::vector<Placed> placed;
    fw::Font font;
    fw::Image image;
    double cat_y = 0;

private:
    // A pixel an item draws, from the whole pixel its centre falls in.
    using Offset = std::pair<int, int>;

    std::vector<Item> _drawn_from;  // the record's items that `placed` was worked out for
    std::vector<Offset> _sprite_pixels;
    std::map<std::string, std::vector<Offset>> _label_pixels;

    bool _same_items(const std::vector<Item>& record_items) const;
    void _place(const std::vector<Item>& record_items);
    void _hide_covered();
    const std::vector<Offset>& _pixels_of_label(const std::string& label);
    void _show(bool ahead) const;
    void _show_item(const Placed& item) const;
};
