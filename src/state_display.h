// The stamina, health and concentration gauges in the top right corner. A bar flickers for a
// second after its width changes; the stamina bar blinks for two seconds after a refused press.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "params.h"
#include "platform/framework/framework.h"
#include "utilities.h"
#include "world.h"

class StateDisplay;

// Tracks one bar's width and when it last changed.
class ParamDiff {
public:
    explicit ParamDiff(const StateDisplay& owner_) : owner(owner_) {}

    void set(double new_raw_value);
    bool changed_recently() const;

    const StateDisplay& owner;
    std::optional<double> raw_value;
    // Width in whole pixels, held exactly also for fractions far outside 0 to 1 (a stored record
    // may hold any number), so that every change of width is seen.
    std::optional<double> value;
    long long changed_tic = 0;
};

class StateDisplay {
public:
    static constexpr const char* File = "images/state.png";
    static constexpr Vec2 ImageSize{18, 48};
    static constexpr Vec2 GraphSize{75, 12};
    static constexpr long long ChangeFlickerTics = 30;
    static constexpr long long IgnoredBlinkTics = 60;
    static constexpr long long IgnoredBlinkPeriod = 20;
    static constexpr double IconGap = 2;
    // Where the stamina bar starts, and how far apart the bars are.
    static constexpr double x0 = World::ScreenSize.x - GraphSize.x - 5;
    static constexpr double y0 = 5;
    static constexpr double y_diff = 16;

    StateDisplay();

    static std::vector<std::string> image_files() { return {File}; }

    void update(const PublicParams& params, bool ignored);
    // Palette index of the stamina bar for a stamina fraction.
    static fw::Index stamina_color(double stamina);
    bool stamina_hidden_by_refusal() const;
    bool bar_hidden_by_change(const ParamDiff& bar) const;
    void show() const;

    long long tic = 0;
    fw::Image image;
    ParamDiff stamina{*this};
    ParamDiff health{*this};
    ParamDiff concentration{*this};
    long long ignored_tic = 0;

private:
    void _show_bar(double x, double y, const ParamDiff& bar, fw::Index color) const;
};
