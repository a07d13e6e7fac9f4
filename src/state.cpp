#include "state.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/services/log.h"
#include "platform/services/stop_request.h"
#include "text_format.h"

namespace {

constexpr double StepLength = 600.0;        // longest step of a catch-up
constexpr double DayChangeSleep = 21600.0;  // the night's sleep at the start of a day
constexpr double IdleLimit = 720.0;         // idling longer than this starts something
constexpr double PumpUpInterval = 60.0;
constexpr double PumpUpGain = 0.01;
constexpr double SleepyStamina = 0.4;  // idling below it ends in sleep, not synthesizing
constexpr double MixTime = 14400.0;
constexpr double SleepTime = 14400.0;
constexpr double ReadTime = 7200.0;
constexpr double SaleInterval = 300.0;
constexpr double ExposureLimit = 3600.0;  // left alone longer, concentration recovers
constexpr double ConcentrationTime = 36000.0;
constexpr double PressCost = 0.05;
constexpr double MinSleepHealth = 0.05;
constexpr double LogInterval = 60.0;

// However tired, the cat can always be sent to bed or to sweep.
bool accepted_when_tired(FurnitureKind press) {
    return press == FurnitureKind::Sofa || press == FurnitureKind::Broom;
}

}  // namespace

void State::update(FurnitureKind action) {
    items_changed = state_changed = pump_up = has_day_change = ignored = interrupted = false;
    tally = Tally{};
    const double skill_at_start = curr_params.skl;
    double remaining = _span_to_replay();
    elapsed_time = world_.game_elapsed_time();
    // Between updates the items may have been loaded or changed from outside.
    chaoticity_sum_ = Params::chaoticity_sum(curr_params.itm);
    double t = elapsed_time;
    while (remaining > StepLength) {
        // Centuries take seconds to replay; a program asked to end does not sit them out.
        if (fw::stop_requested()) {
            interrupted = true;
            return;
        }
        const bool day_change = World::day_changed(t, StepLength);
        has_day_change = has_day_change || day_change;
        _update_single(StepLength, FurnitureKind::Empty, day_change);
        remaining -= StepLength;
        t += StepLength;
    }
    const bool day_change = World::day_changed(t, remaining);
    has_day_change = has_day_change || day_change;
    _keep_step_start_whole();
    _update_single(remaining, action, day_change);
    tally.skill_gained = curr_params.skl - skill_at_start;

    if (has_day_change) fw::log_line("Day changed.");
    _log_progress();
    state_changed = items_changed || last_params->stt != curr_params.stt;
}

double State::_span_to_replay() const {
    // The negated comparison below also turns a span that is not a number into 0.
    const double span = world_.game_delta_time();
    // The rules run forward only; a clock set back leaves nothing to replay.
    if (!(span >= 0.0)) return 0.0;
    if (span <= max_catch_up_) return span;
    fw::log_line("Catch-up cut short: " + text_format::shortest_real(span) +
                 " game seconds away, replaying " + text_format::shortest_real(max_catch_up_));
    return max_catch_up_;
}

void State::_log_progress() {
    if (!(last_log_time + LogInterval < elapsed_time)) return;
    last_log_time = elapsed_time;
    fw::log_line("Elapsed time: " + text_format::fixed(elapsed_time / 3600, 3) + " h\n" +
                 params_str());
}

// Only the last step's start is seen outside, where the shell compares it with the end; earlier
// steps keep just the values they read.
void State::_keep_step_start_whole() {
    // Assigning into the kept record reuses its item storage: no allocation once it holds one.
    if (last_params) {
        *last_params = curr_params;
    } else {
        last_params.emplace(curr_params);
    }
}

double State::_chaoticity() const {
    return Params::capped_chaoticity(curr_params.itm.empty(), chaoticity_sum_);
}

void State::_update_single(double dt, FurnitureKind action, bool day_change) {
    // Must come before any rule: they all measure from the values at the start of the step.
    last_ = curr_params;
    const CareValues& last = last_;
    curr_params.act = action;
    _run_activity(dt, day_change);
    if (action == FurnitureKind::Empty) {
        // ext is the game time since the last press.
        curr_params.ext = last.ext + dt;
    } else {
        curr_params.ext = 0.0;
        _update_by_action(action);
    }
    // Stamina is judged as the step began, so falling under 0.1 during a step counts from the next
    // one. This overrides a press just accepted, except one that set the cat cleaning.
    if (last.stm < StaminaVeryLow && curr_params.stt != StateKind::Cleaning) {
        curr_params.stt = StateKind::Sleeping;
    }
    _update_cct(dt, action);
}

void State::_run_activity(double dt, bool day_change) {
    // The night replaces the current activity and ignores dt. With slt at 0, its 21600 seconds
    // pass SleepTime at once, so the cat wakes Idle within the same step.
    if (day_change) return _update_sleeping(DayChangeSleep);
    switch (last_.stt) {
        case StateKind::Idle:
            return _update_idle(dt);
        case StateKind::Synthesizing:
            return _update_mixing(dt);
        case StateKind::Sleeping:
            return _update_sleeping(dt);
        case StateKind::Reading:
            return _update_reading(dt);
        case StateKind::Cleaning:
            return _update_cleaning(dt);
    }
    throw std::logic_error("activity outside StateKind");
}

void State::_update_by_action(FurnitureKind action) {
    const std::optional<StateKind> activity = activity_of(action);
    if (!activity) throw std::logic_error("press outside FurnitureKind");
    // Exactly 0.2 is still too tired. An accepted press replaces the activity that _run_activity
    // chose in this step; a refused one leaves it running.
    if (last_.stm > StaminaLow || accepted_when_tired(action)) {
        curr_params.stt = *activity;
    } else {
        ignored = true;
    }
}

void State::_update_idle(double dt) {
    const CareValues& last = last_;
    curr_params.idt = last.idt + dt;
    // True when idt crosses a multiple of 60: from 50 to 70 it does, from 61 to 119 it does not. A
    // long step crossing several multiples still gains 0.01 once.
    pump_up = std::floor(curr_params.idt / PumpUpInterval) != std::floor(last.idt / PumpUpInterval);
    if (pump_up) curr_params.cct = std::min(1.0, last.cct + PumpUpGain);
    if (curr_params.idt > IdleLimit) {
        curr_params.idt = 0.0;
        curr_params.stt = last.stm < SleepyStamina ? StateKind::Sleeping : StateKind::Synthesizing;
    }
}

void State::_update_mixing(double dt) {
    const CareValues& last = last_;
    curr_params.mxt = last.mxt + dt;
    const double drain = (1 - last.hlt * 0.5) * dt / MixTime;
    curr_params.stm = std::max(0.0, last.stm - drain);
    curr_params.cct = std::max(0.0, last.cct - drain);
    if (curr_params.mxt < MixTime) return;
    curr_params.mxt = 0.0;
    if (_chaoticity() < 1.0) {
        const Item item(ItemKind::Neutralizer, curr_params.cct * curr_params.skill_scale());
        curr_params.itm.push_back(item);
        chaoticity_sum_ += item.chaoticity();
        curr_params.skl = last.skl + item.quality();
        items_changed = true;
        ++tally.items_made;
    }
    curr_params.stt = StateKind::Idle;
}

void State::_update_sleeping(double dt) {
    const CareValues& last = last_;
    curr_params.slt = last.slt + dt;
    // The floor of 0.05 lets a cat with no health regain stamina, though slowly: 600 seconds give
    // about 0.002.
    curr_params.stm = std::min(1.0, last.stm + std::max(last.hlt, MinSleepHealth) * dt / SleepTime);
    // The items cap health: a chaoticity of 0.3 holds it to 0.7, and pulls a higher value down to
    // that.
    curr_params.hlt = std::min(1.0 - _chaoticity(), last.hlt + dt / SleepTime);
    curr_params.cct = std::min(1.0, last.cct + last.hlt * dt / SleepTime);
    if (curr_params.slt >= SleepTime) {
        curr_params.slt = 0.0;
        curr_params.stt = StateKind::Idle;
    }
}

void State::_update_reading(double dt) {
    const CareValues& last = last_;
    curr_params.rdt = last.rdt + dt;
    curr_params.stm = std::max(0.0, last.stm - dt / (ReadTime * 2));
    if (curr_params.rdt >= ReadTime) {
        curr_params.rdt = 0.0;
        // One point is the larger gain up to a skill of 50, two percent beyond it: 20 becomes 21
        // and 100 becomes 102.
        curr_params.skl = std::max(last.skl + 1, last.skl * 1.02);
        curr_params.stt = StateKind::Idle;
    }
}

void State::_update_cleaning(double dt) {
    auto& items = curr_params.itm;
    curr_params.clt = last_.clt + dt;
    if (curr_params.clt >= SaleInterval && !items.empty()) {
        curr_params.clt = 0.0;
        const double price = items.front().price();
        curr_params.mny += price;
        items.erase(items.begin());
        chaoticity_sum_ = Params::chaoticity_sum(items);
        items_changed = true;
        ++tally.items_sold;
        tally.money_earned += price;
    }
    if (items.empty()) curr_params.stt = StateKind::Idle;
}

void State::_update_cct(double dt, FurnitureKind action) {
    // An idle cat keeps what its activity rule wrote. For the others the lines below start again
    // from last_.cct and replace it.
    if (curr_params.stt == StateKind::Idle) return;
    const double last_cct = last_.cct;
    if (action != FurnitureKind::Empty) {
        curr_params.cct = std::max(0.0, last_cct - PressCost);
    } else if (last_.ext > ExposureLimit) {
        curr_params.cct = std::min(1.0, last_cct + dt / ConcentrationTime);
    } else {
        curr_params.cct = std::max(0.0, last_cct - dt / ConcentrationTime);
    }
}
