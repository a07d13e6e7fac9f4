// The game's clock and fixed frame: counts frames, turns wall-clock time into game time (twelve
// game seconds per second) and game days of 54000 game seconds, and spots the frame in which a
// new game day begins.
#pragma once

#include "platform/services/geometry.h"

class World {
  public:
    static constexpr Vec2 ScreenSize{320, 240};
    static constexpr const char* Title = "Fernwhistle";
    static constexpr const char* Version = "1.00";
    static constexpr int BgIndex = 0;  // clear colour and colour key of every image draw
    static constexpr int TimeScale = 12;
    static constexpr int Fps = 30;

    long long tic = 0;                  // frames so far; the first frame is 1
    long long day_change_tic = -86400;  // far enough back that no fade or banner runs at start
    double start_time;                  // wall-clock seconds at which game time began
    double real_elapsed_time = 0.0;     // wall-clock seconds from start_time to the last update
    double real_delta_time = 0.0;       // wall-clock seconds between the last two updates

    World();

    void update();

    double game_elapsed_time() const;  // reads the wall clock afresh
    double game_delta_time() const { return real_delta_time * TimeScale; }
    static constexpr long long one_day_time() { return OneDayTime; }
    double time_in_day() const;  // in [0, 54000)
    double elapsed_day() const;  // a whole number, exact however far the start time lies
    static bool day_changed(double time0, double time_diff);
    double _real_elapsed_time() const;  // reads the wall clock afresh

  private:
    static constexpr long long OneDayTime = 54000;
};
