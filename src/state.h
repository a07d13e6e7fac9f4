// The care state machine: advances the cat's parameter record through game time in steps of at
// most 600 game seconds, applying the activity rules, the player's press, forced sleep and the
// concentration rule, and reports what changed.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "consts.h"
#include "params.h"
#include "world.h"

class State {
  public:
    static constexpr double StaminaLow = 0.2;      // presses other than Sofa and Broom need more
    static constexpr double StaminaVeryLow = 0.1;  // below it the cat falls asleep
    static constexpr double HealthLow = 0.3;
    // The longest span a catch-up replays, in game seconds. Two readings of a clock with
    // four-digit years lie less than 10,000 years apart, so only a damaged save gives more; the
    // replay of that still ends, and every 600-second step comes off the span exactly.
    static constexpr double MaxCatchUp = 10000 * 365.25 * 86400 * World::TimeScale;

    Params curr_params;
    std::optional<Params> last_params;  // the record at the start of the latest step
    double elapsed_time = 0.0;          // game seconds, read at the latest update
    double last_log_time = 0.0;

    // What the latest update did.
    bool items_changed = false;
    bool state_changed = false;
    bool pump_up = false;
    bool has_day_change = false;
    bool ignored = false;
    // The program was asked to end during the replay: the record stands somewhere along the
    // way, and must not be saved as if it had reached the present.
    bool interrupted = false;
    // Counted as the latest update went, for the account of a catch-up after a start: the
    // player sees what the time away made of the cat. Nothing here feeds back into the rules.
    struct Tally {
        int items_made = 0;
        int items_sold = 0;
        double money_earned = 0.0;
        double skill_gained = 0.0;
    };
    Tally tally;

    explicit State(World& world) : world_(world) {}
    // A shorter bound than MaxCatchUp, to watch the bound apply.
    void set_max_catch_up_for_tests(double bound) { max_catch_up_ = bound; }

    void update(FurnitureKind action = FurnitureKind::Empty);

    nlohmann::ordered_json params_dict() const { return curr_params.dict(); }
    // False when some of the stored record was replaced by defaults or left out.
    bool load_params(const std::optional<nlohmann::ordered_json>& stored) {
        return curr_params.load(stored);
    }
    PublicParams public_params() const { return PublicParams(curr_params); }
    StateKind curr_kind() const { return curr_params.stt; }
    std::string params_str() const { return curr_params.str(); }

  private:
    World& world_;
    double max_catch_up_ = MaxCatchUp;
    CareValues last_{};            // the values at the start of the running step
    double chaoticity_sum_ = 0.0;  // of curr_params.itm, kept up as items come and go

    double _span_to_replay() const;
    void _keep_step_start_whole();
    double _chaoticity() const;
    void _update_single(double dt, FurnitureKind action, bool day_change);
    void _run_activity(double dt, bool day_change);
    void _update_by_action(FurnitureKind action);
    void _update_idle(double dt);
    void _update_mixing(double dt);
    void _update_sleeping(double dt);
    void _update_reading(double dt);
    void _update_cleaning(double dt);
    void _update_cct(double dt, FurnitureKind action);
    void _log_progress();
};
