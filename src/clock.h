// The wall clock and the day, level and money read-outs in the top left corner, and the day
// change: a fade of the whole screen followed by a "Days" banner.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "params.h"
#include "platform/framework/framework.h"
#include "utilities.h"
#include "world.h"

class Clock {
public:
    static constexpr const char* File = "images/clock.png";
    static constexpr const char* FontFile = "fonts/NokiaSmallBold_16x16_ALL_han.bdf";
    static constexpr const char* LargeFontFile = "fonts/spleen-16x32.bdf";
    static constexpr Vec2 ImageSize{305, 61};
    static constexpr Vec2 SizeFace{61, 61};
    static constexpr Vec2 SizeArm{60, 60};
    static constexpr double DayChangeDelay = World::Fps * 1.5;
    static constexpr long long DayChangePeriod = World::Fps * 3;
    // The clock overlay changes at noon; the hands are drawn one pixel up-left of the face.
    static constexpr int NoonHour = 12;
    static constexpr int FirstHour = 6;
    static constexpr Vec2 HandsOffset{-1, -1};
    static constexpr TextOutline ReadoutOutline{{{0, -1}, {-1, 1}, {2, 1}, {1, 1}}};
    static constexpr Vec2 DayBannerOffset{-50, -20};
    // Where the first read-out stands and how far apart the rows are, and the clock's centre.
    static constexpr double text_x0 = 5;
    static constexpr double text_y0 = 5;
    static constexpr double y_diff = 10;
    static constexpr double clock_cx = 50;
    static constexpr double clock_cy = 45;

    explicit Clock(World& world);

    static std::vector<std::string> image_files() { return {File}; }

    // Hour (6 to 20) and minute of a time of day in game seconds.
    static int hour_of(double time_in_day);
    static int minute_of(double time_in_day);
    static double hour_angle(int hour, int minute) { return 360.0 * (hour * 60 + minute) / 720; }
    static double minute_angle(int minute) { return 360.0 * minute / 60; }
    // The palette ratio of the day-change fade in this frame, or none when no fade is due.
    static std::optional<double> fade_ratio(long long tic, long long day_change_tic);
    static bool banner_due(long long tic, long long day_change_tic);
    // The day, level and money read-outs, top to bottom; every digit of the whole part shows.
    static std::array<std::string, 3> readout_texts(double day, const PublicParams& params);

    void update(const PublicParams& new_params) { params = new_params; }
    void show() const;
    void show_day() const;

    World& world;
    std::optional<PublicParams> params;
    fw::Image image;
    fw::Font font;
    fw::Font large_font;

private:
    void _show_clock() const;
    void _show_readouts() const;
};
