/*
 * Turns the care fractions into bar widths and times their flicker and blinking by tic, which
 * advances once per update. update must run before the first show, because show dereferences
 * widths and the raw stamina that stay empty until then.
 */
#include "state_display.h"

#include <algorithm>
#include <cmath>

#include "color_palette.h"
#include "state.h"
#include "world.h"

void ParamDiff::set(double new_raw_value) {
    raw_value = new_raw_value;
    // Half of the 75 pixels gives 37. A NaN must become 0, since it equals nothing and would count
    // as a change at every update.
    double width = std::trunc(StateDisplay::GraphSize.x * new_raw_value);
    if (std::isnan(width)) width = 0;
    if (value == width) return;
    value = width;
    changed_tic = owner.tic;
}

bool ParamDiff::changed_recently() const {
    return owner.tic < changed_tic + StateDisplay::ChangeFlickerTics;
}

StateDisplay::StateDisplay() : image(ImageSize.x, ImageSize.y) {
    image.load(0, 0, File);
}

void StateDisplay::update(const PublicParams& params, bool ignored) {
    ++tic;
    stamina.set(params.stamina);
    health.set(params.health);
    concentration.set(params.concentration);
    if (ignored) ignored_tic = tic;
}

fw::Index StateDisplay::stamina_color(double value) {
    // Both limits are inclusive, so at exactly 0.2 the bar shows the low colour, just where State
    // refuses most presses.
    if (value <= State::StaminaVeryLow) return ColorPalette::StateFgVeryLow;
    if (value <= State::StaminaLow) return ColorPalette::StateFgLow;
    return ColorPalette::StateFg;
}

bool StateDisplay::stamina_hidden_by_refusal() const {
    // Hidden for the first 10 tics of every 20 while the refusal is recent.
    return tic % IgnoredBlinkPeriod < IgnoredBlinkPeriod / 2 &&
           tic < ignored_tic + IgnoredBlinkTics;
}

bool StateDisplay::bar_hidden_by_change(const ParamDiff& bar) const {
    return tic % 2 == 0 && bar.changed_recently();
}

void StateDisplay::show() const {
    fw::blt(x0 - ImageSize.x - IconGap, y0, image, 0, 0, ImageSize.x, ImageSize.y, World::BgIndex);
    const double y = y0 + 1;
    if (!stamina_hidden_by_refusal()) {
        _show_bar(x0, y, stamina, stamina_color(*stamina.raw_value));
    }
    _show_bar(x0, y + y_diff, health, ColorPalette::StateFg);
    _show_bar(x0, y + 2 * y_diff, concentration, ColorPalette::StateFg);
}

void StateDisplay::_show_bar(double x, double y, const ParamDiff& bar, fw::Index color) const {
    if (bar_hidden_by_change(bar)) return;
    // No bar can show more than the screen's width, nor less than nothing: the same pixels.
    const double width = std::clamp(*bar.value, 0.0, World::ScreenSize.x);
    fw::rectb(x + 1, y + 1, width, GraphSize.y, ColorPalette::StateBg);
    fw::rect(x, y, width, GraphSize.y, color);
}
