// What the cat did while the game was closed, told once the title card has gone: how long the
// player was away, what the catch-up made of that time, and which gauges are low now. After a
// short absence it says nothing.
#pragma once

#include <string>
#include <vector>

#include "consts.h"
#include "params.h"
#include "state.h"
#include "world.h"

class AwayAccount {
  public:
    static constexpr double MinAwaySeconds = 300.0;  // one game hour
    static constexpr double ShowSeconds = 10.0;
    static constexpr double LowConcentration = 0.2;  // the gauge reads as nearly empty

    // Once per frame, after the care state has advanced. The account of a long span waits for
    // the title card to go; the player's first press after that puts it away.
    void update(const World& world, const State& state, FurnitureKind pressed, bool title_visible);

    // `days`: how far the clock's day count moved on.
    static std::vector<std::string> lines(double away_seconds, long long days,
                                          const State::Tally& tally, const PublicParams& now);
    // "3 days 4 hours", "1 hour", "12 minutes": the two largest units.
    static std::string duration_words(double seconds);

  private:
    std::vector<std::string> waiting_;
    bool shown_ = false;
};
