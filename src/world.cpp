#include "world.h"

#include <cmath>
#include <string>

#include "platform/services/log.h"
#include "platform/services/wall_clock.h"

World::World() : start_time(fw::wall_clock()) {}

void World::update() {
    ++tic;
    const double now_elapsed = _real_elapsed_time();
    // A clock set back gives a negative step; State, not the clock, decides what that replays.
    real_delta_time = now_elapsed - real_elapsed_time;
    if (day_changed(game_elapsed_time(), game_delta_time())) {
        fw::log_line("day changed " + std::to_string(tic));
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

double World::elapsed_day() const {
    return std::floor(game_elapsed_time() / static_cast<double>(OneDayTime));
}

bool World::day_changed(double time0, double time_diff) {
    const double day = static_cast<double>(OneDayTime);
    return std::floor(time0 / day) != std::floor((time0 + time_diff) / day);
}

double World::_real_elapsed_time() const {
    return fw::wall_clock() - start_time;
}
