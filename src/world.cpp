#include "world.h"

#include <algorithm>
#include <cmath>
#include <iostream>

World::World() : start_time(fw::wall_clock()) {}

void World::update() {
    ++tic;
    const double now_elapsed = _real_elapsed_time();
    real_delta_time = now_elapsed - real_elapsed_time;
    // A clock set back gives no time to replay backwards: carry on from the new time instead.
    if (!(real_delta_time >= 0.0)) real_delta_time = 0.0;
    if (day_changed(game_elapsed_time(), game_delta_time())) {
        std::cout << "day changed " << tic << std::endl;
        day_change_tic = tic;
    }
    real_elapsed_time = now_elapsed;
}

double World::game_elapsed_time() const {
    return _real_elapsed_time() * TimeScale;
}

double World::time_in_day() const {
    const double day = static_cast<double>(OneDayTime);
    double t = std::fmod(game_elapsed_time(), day);
    if (t < 0) t += day;
    // A tiny negative remainder can round up to a whole day.
    return t < day ? t : 0.0;
}

long long World::elapsed_day() const {
    const double day = std::floor(game_elapsed_time() / static_cast<double>(OneDayTime));
    // A start time absurdly far from now must not overflow the count.
    constexpr double Limit = 9.0e18;
    if (std::isnan(day)) return 0;
    return static_cast<long long>(std::clamp(day, -Limit, Limit));
}

bool World::day_changed(double time0, double time_diff) {
    const double day = static_cast<double>(OneDayTime);
    return std::floor(time0 / day) != std::floor((time0 + time_diff) / day);
}

double World::_real_elapsed_time() const {
    return fw::wall_clock() - start_time;
}
