/*
 * Turns a long gap between updates into a short report and posts it on the notice board once the
 * title card is gone. The update method runs in every frame: it builds the lines from the world's
 * times, the state's tally and the current gauges, holds them in waiting_ while the title shows,
 * then posts them and sets shown_. The helpers above it only make text and keep no state.
 */
#include "away_account.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "platform/services/notice_board.h"
#include "text_format.h"

namespace {

std::string counted(long long count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The last glue goes before the final part only: with " and ", three parts read "a, b and c" and
// two read "a and b".
std::string joined(const std::vector<std::string>& parts, const std::string& last_glue) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += i + 1 == parts.size() ? last_glue : ", ";
        out += parts[i];
    }
    return out;
}

// A small gain still shows: the first item adds a hundredth of a level.
std::string skill_words(double gained) {
    return "skill +" +
           (gained >= 1.0 ? text_format::fixed(gained, 1) : text_format::two_digits(gained));
}

std::string what_happened(long long days, const State::Tally& tally) {
    std::vector<std::string> parts;
    if (days > 0) parts.push_back(counted(days, "day", "days") + " passed");
    if (tally.items_made > 0) parts.push_back(counted(tally.items_made, "item", "items") + " made");
    if (tally.items_sold > 0) {
        // The noun is left out when items made were just listed: "3 items made, 2 sold for $5.00",
        // but "2 items sold for $5.00" alone.
        parts.push_back((tally.items_made > 0 ? std::to_string(tally.items_sold)
                                              : counted(tally.items_sold, "item", "items")) +
                        " sold for $" + text_format::fixed(tally.money_earned, 2));
    }
    if (tally.skill_gained > 0.0) parts.push_back(skill_words(tally.skill_gained));
    if (parts.empty()) return "Nothing made or sold.";
    std::string text = joined(parts, ", ") + ".";
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string how_it_is(const PublicParams& now) {
    std::vector<std::string> low;
    if (now.stamina <= State::StaminaVeryLow) {
        low.push_back("very tired");
    } else if (now.stamina <= State::StaminaLow) {
        low.push_back("tired");
    }
    if (now.health <= State::HealthLow) low.push_back("ill");
    if (now.concentration <= AwayAccount::LowConcentration) low.push_back("distracted");
    return low.empty() ? "" : "The cat is " + joined(low, " and ") + ".";
}

// As the clock's day count moved on: from the day of the last save to today's.
long long days_passed(const World& world) {
    // Flooring the earlier time counts midnights crossed, not full days: from day 2.9 to day 3.1
    // gives 1.
    const double day = static_cast<double>(World::one_day_time());
    const double before = (world.real_elapsed_time - world.real_delta_time) * World::TimeScale;
    return static_cast<long long>(world.elapsed_day() - std::floor(before / day));
}

}  // namespace

std::string AwayAccount::duration_words(double seconds) {
    struct Unit {
        long long seconds;
        const char* one;
        const char* many;
    };
    static constexpr Unit Units[] = {{365LL * 86400, "year", "years"},
                                     {86400, "day", "days"},
                                     {3600, "hour", "hours"},
                                     {60, "minute", "minutes"}};
    // Negative or non-finite spans count as 0, and the cap at 1e15 keeps the cast within range of
    // long long.
    long long left =
        std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::min(seconds, 1e15)) : 0;
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < std::size(Units) && parts.empty(); ++i) {
        const long long count = left / Units[i].seconds;
        if (count == 0) continue;
        parts.push_back(counted(count, Units[i].one, Units[i].many));
        // Only the next smaller unit is added, rounded down: 90061 seconds gives "1 day 1 hour",
        // while 86700 gives just "1 day" and drops the 5 minutes.
        const long long rest =
            i + 1 < std::size(Units) ? left % Units[i].seconds / Units[i + 1].seconds : 0;
        if (rest > 0) parts.push_back(counted(rest, Units[i + 1].one, Units[i + 1].many));
    }
    return parts.empty() ? "less than a minute" : joined(parts, " ");
}

std::vector<std::string> AwayAccount::lines(double away_seconds, long long days,
                                            const State::Tally& tally, const PublicParams& now) {
    std::vector<std::string> out{"Away " + duration_words(away_seconds),
                                 what_happened(days, tally)};
    if (std::string state = how_it_is(now); !state.empty()) out.push_back(state);
    return out;
}

void AwayAccount::update(const World& world, const State& state, FurnitureKind pressed,
                         bool title_visible) {
    // Handled before posting, so a press in the same frame cannot remove an account posted below.
    if (shown_ && pressed != FurnitureKind::Empty) {
        fw::NoticeBoard::drop_account();
        shown_ = false;
    }
    // The text is fixed here, so later changes to the tally or gauges while the title shows do not
    // alter it. Another long span before posting replaces it.
    if (world.real_delta_time >= MinAwaySeconds) {
        waiting_ = lines(world.real_delta_time, days_passed(world), state.tally,
                         state.public_params());
    }
    // An account has at least two lines, so empty means nothing is waiting.
    if (waiting_.empty() || title_visible) return;
    fw::NoticeBoard::post_account(waiting_, ShowSeconds);
    waiting_.clear();
    shown_ = true;
}
