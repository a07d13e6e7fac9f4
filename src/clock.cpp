/*
 * Draws the clock face, hands and read-outs from the world's time, and times the day change from
 * two frame numbers. The static helpers turn plain numbers into hours, ratios and texts without
 * touching the object, and the drawing methods feed them from world. params stays empty until
 * update(), which must therefore come before show().
 */
#include "clock.h"

#include <cmath>

#include "color_palette.h"
#include "text_format.h"

Clock::Clock(World& world_)
    : world(world_),
      image(ImageSize.x, ImageSize.y),
      font(fw::Font::load(FontFile)),
      large_font(fw::Font::load(LargeFontFile)) {
    image.load(0, 0, File);
}

int Clock::hour_of(double time_in_day) {
    return static_cast<int>(std::floor(time_in_day / 3600)) + FirstHour;
}

int Clock::minute_of(double time_in_day) {
    // Fractions of a second drop first, then the spare seconds: 3725.9 leaves 125 in the hour,
    // which gives minute 2.
    const auto seconds_in_hour = static_cast<long long>(std::fmod(time_in_day, 3600));
    return static_cast<int>(seconds_in_hour / 60);
}

std::optional<double> Clock::fade_ratio(long long tic, long long day_change_tic) {
    if (day_change_tic + DayChangeDelay < tic) return std::nullopt;
    // p runs from 0 to 1 over the delay, so the ratio falls from 1 to 0 at the halfway point and
    // climbs back to 1.
    const double p = static_cast<double>(tic - day_change_tic) / DayChangeDelay;
    return std::fabs(1 - 2 * p);
}

bool Clock::banner_due(long long tic, long long day_change_tic) {
    if (tic < day_change_tic + DayChangeDelay) return false;
    // Both ends count, so the first banner frame may coincide with the last fade frame.
    return !(tic > day_change_tic + DayChangeDelay + DayChangePeriod);
}

void Clock::show() const {
    _show_clock();
    _show_readouts();
}

void Clock::_show_clock() const {
    const double t = world.time_in_day();
    const int hour = hour_of(t);
    const int minute = minute_of(t);
    // Columns of the image: 0 is the face, 1 and 2 the overlays, 3 and 4 the hands. Later copies
    // cover earlier ones, so the face goes first.
    const int overlay = hour < NoonHour ? 1 : 2;
    const Vec2 hands = Vec2(clock_cx, clock_cy) + HandsOffset;
    blt_center(clock_cx, clock_cy, image, 0, 0, SizeFace.x, SizeFace.y, World::BgIndex);
    blt_center(clock_cx, clock_cy, image, SizeFace.x * overlay, 0, SizeFace.x, SizeFace.y,
               World::BgIndex);
    blt_center(hands.x, hands.y, image, SizeFace.x * 3, 0, SizeArm.x, SizeArm.y, World::BgIndex,
               hour_angle(hour, minute));
    blt_center(hands.x, hands.y, image, SizeFace.x * 4, 0, SizeArm.x, SizeArm.y, World::BgIndex,
               minute_angle(minute));
}

std::array<std::string, 3> Clock::readout_texts(double day, const PublicParams& p) {
    return {"DAYS " + text_format::integer_part(day), "Lv " + text_format::integer_part(p.skill),
            "$" + text_format::integer_part(p.money)};
}

void Clock::_show_readouts() const {
    double y = text_y0;
    for (const std::string& line : readout_texts(world.elapsed_day(), *params)) {
        text_outlined(text_x0, y, line, ColorPalette::DaysLvBg, ColorPalette::DaysLvFg, font,
                      ReadoutOutline);
        y += y_diff;
    }
}

void Clock::show_day() const {
    if (!banner_due(world.tic, world.day_change_tic)) return;
    const std::string banner = "Days " + text_format::integer_part(world.elapsed_day());
    const Vec2 at = World::ScreenSize.div(2) + DayBannerOffset;
    fw::text(at.x + 1, at.y + 1, banner, ColorPalette::DayBg, large_font);
    fw::text(at.x, at.y, banner, ColorPalette::DayFg, large_font);
}
