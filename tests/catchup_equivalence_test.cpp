// The catch-up keeps only what a step needs and remembers the items' chaoticity between item
// changes. Whatever it saves must not change a single bit of the outcome: here it runs side by
// side with the rules written out plainly, where every step copies the whole record and sums
// the items afresh, over many random records, spans and presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "state.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"
#include "support/printers.h"

namespace catchup_equivalence_test {

// Serves both as the world's start_time and as the base the clock is set from, so a frame's
// elapsed time is measured from the same origin.
constexpr double StartTime = 1000.0;

// The care rules in their plainest form.
class ReferenceStepper {
  public:
    Params curr;
    // The start of the final step, not of the whole span. The rules take old values from here and
    // write new ones to curr.
    Params last;
    // Reset by each update. items_changed and has_day_change gather over its steps, while each
    // idle step sets pump_up afresh, so a later one can clear it.
    bool items_changed = false, pump_up = false, has_day_change = false, ignored = false;

    // Cuts the span into steps of at most 600. A span of 1500 gives 600, 600 and 300, and the
    // press reaches only the last. Exactly 600 is a single step, and a zero or negative span still
    // takes one step of length 0, so the press is applied even then.
    void update(double span, double elapsed, FurnitureKind press) {
        items_changed = pump_up = has_day_change = ignored = false;
        double remaining = span >= 0 ? std::min(span, State::MaxCatchUp) : 0.0;
        double t = elapsed;
        while (remaining > 600) {
            step(600, FurnitureKind::Empty, t);
            remaining -= 600;
            t += 600;
        }
        step(remaining, press, t);
    }
    // An activity that changed in an earlier step of the same update does not count here, unlike a
    // change of items.
    bool state_changed() const { return items_changed || last.stt != curr.stt; }

  private:
    // The order matters: the activity rule may end the activity, a press overrides that, a low stm
    // overrides the press, and concentration goes by the activity that results. A day change puts
    // 21600 of sleep in place of the activity rule, whatever the activity was, while the rest of
    // the step still uses dt.
    void step(double dt, FurnitureKind press, double t) {
        const bool day_change = World::day_changed(t, dt);
        has_day_change = has_day_change || day_change;
        // Has to come before the first write to curr, or the rules would read values already
        // changed in this step.
        last = curr.copy();
        curr.act = press;
        if (day_change) {
            sleeping(21600);
        } else {
            (this->*activity_rule(last.stt))(dt);
        }
        if (press == FurnitureKind::Empty) {
            curr.ext = last.ext + dt;
        } else {
            curr.ext = 0;
            // With stm at 0.2 or less only Broom and Sofa are obeyed. Another press is ignored,
            // yet it has already reset ext.
            if (last.stm > 0.2 || press == FurnitureKind::Broom || press == FurnitureKind::Sofa) {
                curr.stt = pressed_activity(press);
            } else {
                ignored = true;
            }
        }
        // Looks at last.stm, so a fall below 0.1 within this step only takes effect in the next
        // one. At 0.05 a press of Broom still leads to Cleaning.
        if (last.stm < 0.1 && curr.stt != StateKind::Cleaning) curr.stt = StateKind::Sleeping;
        concentration(dt, press);
    }
    using Rule = void (ReferenceStepper::*)(double dt);
    // The table must follow the order of StateKind, and a new member needs an entry, because
    // RandomCare draws activities over the whole member count.
    static Rule activity_rule(StateKind activity) {
        // By the activity's value: Idle, Synthesizing, Sleeping, Reading, Cleaning.
        const Rule rules[] = {&ReferenceStepper::idle, &ReferenceStepper::mixing,
                              &ReferenceStepper::sleeping, &ReferenceStepper::reading,
                              &ReferenceStepper::cleaning};
        return rules[static_cast<int>(activity)];
    }
    static StateKind pressed_activity(FurnitureKind press) {
        // By the press's value: Empty (none), Sofa, Bookshelf, Caldron, Broom, Desk.
        const StateKind activities[] = {StateKind::Idle,     StateKind::Sleeping,
                                        StateKind::Reading,  StateKind::Synthesizing,
                                        StateKind::Cleaning, StateKind::Idle};
        return activities[static_cast<int>(press)];
    }
    void idle(double dt) {
        curr.idt = last.idt + dt;
        // True when idt crosses a multiple of 60: from 50 to 70 it does, from 61 to 119 it does
        // not. A long step that crosses several still adds 0.01 only once.
        pump_up = std::floor(curr.idt / 60) != std::floor(last.idt / 60);
        if (pump_up) curr.cct = std::min(1.0, last.cct + 0.01);
        if (curr.idt > 720) {
            curr.idt = 0;
            curr.stt = last.stm < 0.4 ? StateKind::Sleeping : StateKind::Synthesizing;
        }
    }
    void mixing(double dt) {
        curr.mxt = last.mxt + dt;
        // A full run of 14400 costs 1.0 at hlt 0 and 0.5 at hlt 1.
        const double drain = (1 - last.hlt * 0.5) * dt / 14400;
        curr.stm = std::max(0.0, last.stm - drain);
        curr.cct = std::max(0.0, last.cct - drain);
        if (curr.mxt < 14400) return;
        curr.mxt = 0;
        // With cha() at 1.0 or more no item is made, but the run still ends: mxt is back at 0 and
        // the activity becomes Idle.
        if (curr.cha() < 1.0) {
            const Item item(ItemKind::Neutralizer, curr.cct * curr.skill_scale());
            curr.itm.push_back(item);
            curr.skl = last.skl + item.quality();
            items_changed = true;
        }
        curr.stt = StateKind::Idle;
    }
    void sleeping(double dt) {
        curr.slt = last.slt + dt;
        // The floor of 0.05 lets stm recover even at hlt 0, by 0.05 over 14400.
        curr.stm = std::min(1.0, last.stm + std::max(last.hlt, 0.05) * dt / 14400);
        // The items set the ceiling: a last.cha() of 0.3 holds hlt at 0.7 or less, and lowers it
        // at once if it was higher.
        curr.hlt = std::min(1.0 - last.cha(), last.hlt + dt / 14400);
        curr.cct = std::min(1.0, last.cct + last.hlt * dt / 14400);
        if (curr.slt >= 14400) {
            curr.slt = 0;
            curr.stt = StateKind::Idle;
        }
    }
    void reading(double dt) {
        curr.rdt = last.rdt + dt;
        curr.stm = std::max(0.0, last.stm - dt / (7200 * 2));
        if (curr.rdt >= 7200) {
            curr.rdt = 0;
            // Below 50 the fixed gain is larger (40 becomes 41), above 50 the two per cent is (100
            // becomes 102).
            curr.skl = std::max(last.skl + 1, last.skl * 1.02);
            curr.stt = StateKind::Idle;
        }
    }
    void cleaning(double dt) {
        if (curr.itm.empty()) curr.stt = StateKind::Idle;
        curr.clt = last.clt + dt;
        // Sells at most one item a step, from the front. A step of 600 does not sell two, and the
        // time beyond 300 is dropped with the reset of clt.
        if (curr.clt >= 300 && !curr.itm.empty()) {
            curr.clt = 0;
            curr.mny = curr.mny + curr.itm.front().price();
            curr.itm.erase(curr.itm.begin());
            items_changed = true;
        }
        if (curr.itm.empty()) curr.stt = StateKind::Idle;
    }
    // Starts from last.cct, so unless the step ends in Idle it replaces what the activity rule
    // wrote to curr.cct. Without a press, a step of 600 moves it by about 0.017, upwards only once
    // last.ext is past 3600.
    void concentration(double dt, FurnitureKind press) {
        if (curr.stt == StateKind::Idle) return;
        if (press != FurnitureKind::Empty) {
            curr.cct = std::max(0.0, last.cct - 0.05);
        } else if (last.ext > 3600) {
            curr.cct = std::min(1.0, last.cct + dt / 36000);
        } else {
            curr.cct = std::max(0.0, last.cct - dt / 36000);
        }
    }
};

// Comparing bits tells 0.0 from -0.0 and lets identical NaNs match, neither of which == would do.
std::uint64_t bits_of(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Bit for bit, items included.
void expect_same_record(const Params& got, const Params& want, const char* which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(got.act, want.act);
    EXPECT_EQ(got.stt, want.stt);
    const double Params::*const reals[] = {&Params::stm, &Params::hlt, &Params::cct, &Params::ext,
                                           &Params::idt, &Params::mxt, &Params::rdt, &Params::slt,
                                           &Params::clt, &Params::skl, &Params::mny};
    for (const auto field : reals) EXPECT_EQ(bits_of(got.*field), bits_of(want.*field));
    EXPECT_EQ(bits_of(got.cha()), bits_of(want.cha()));
    // Leaves this helper when the sizes differ, so the loop below cannot index past the shorter
    // list.
    ASSERT_EQ(got.itm.size(), want.itm.size());
    for (std::size_t i = 0; i < got.itm.size(); ++i) {
        EXPECT_EQ(got.itm[i].kind(), want.itm[i].kind());
        EXPECT_EQ(bits_of(got.itm[i].quality()), bits_of(want.itm[i].quality()));
    }
}

// All draws share one seeded generator, so a run can be repeated. Adding, removing or reordering a
// draw changes what comes after it.
class RandomCare {
  public:
    explicit RandomCare(std::uint64_t seed) : rng_(seed) {}

    Params record() {
        Params p;
        p.stt = static_cast<StateKind>(pick(member_count<StateKind>()));
        p.stm = ratio();
        p.hlt = ratio();
        p.cct = ratio();
        p.ext = real(0, 8000);
        p.idt = real(0, 800);
        // The timers range a little past their limits, here 14400, so some records finish their
        // activity in the very first step.
        p.mxt = real(0, 15000);
        p.rdt = real(0, 7500);
        p.slt = real(0, 15000);
        p.clt = real(0, 400);
        p.skl = real(0, 200);
        p.mny = real(0, 1000);
        const int items = pick(4) == 0 ? 0 : pick(121);
        for (int i = 0; i < items; ++i) {
            const ItemKind kind = pick(4) == 0 ? ItemKind::Bomb : ItemKind::Neutralizer;
            p.itm.push_back(Item::of_raw_quality(kind, pick(10) == 0 ? 0.0 : real(0, 1)));
        }
        return p;
    }
    // From a live frame to days away, some landing on whole steps, a few negative.
    double span() {
        switch (pick(6)) {
            case 0:
                return real(0, 1);
            case 1:
                // From 0 to 23400 in whole steps, which exercises the case where exactly 600
                // remains.
                return 600.0 * pick(40);
            case 2:
                return real(0, 5000);
            case 3:
                return real(0, 5 * 54000);
            case 4:
                return -real(0, 5000);
            default:
                return real(0, 30000);
        }
    }
    // Game time of the frame, often just before the start of a day.
    double elapsed() { return pick(3) == 0 ? 54000.0 * pick(5) - real(0, 700) : real(0, 300000); }
    FurnitureKind press() {
        if (pick(3) != 0) return FurnitureKind::Empty;
        return static_cast<FurnitureKind>(pick(member_count<FurnitureKind>()));
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  private:
    // Now and then exactly on a threshold of the rules.
    double ratio() {
        static constexpr double Thresholds[] = {0.0, 0.1, 0.2, 0.4, 1.0};
        // Exact thresholds show whether a comparison is strict, which random reals would hardly
        // ever reveal.
        if (pick(6) == 0) return Thresholds[pick(5)];
        // Reaches slightly outside 0 to 1, so that the clamps have something to cut.
        return real(-0.05, 1.05);
    }
    double real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(rng_);
    }
    std::mt19937_64 rng_;
};

// Qualities drawn the same way in both runs: a fresh sequence from the same seed.
void draw_qualities_from(std::uint64_t seed) {
    // Held by a shared pointer so that copies of the callback advance one common sequence instead
    // of each restarting its own.
    auto rng = std::make_shared<std::mt19937_64>(seed);
    Item::set_quality_source_for_tests([rng](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(*rng);
    });
}

TEST(CatchUpEquivalence, EveryBitMatchesThePlainRules) {
    LogCapture quiet;
    FakeClock clock(StartTime);
    RandomCare random(20240917);
    constexpr int Cases = 4000, FramesPerCase = 3;
    for (int c = 0; c < Cases; ++c) {
        SCOPED_TRACE("case " + std::to_string(c));
        const Params start = random.record();
        World world;
        world.start_time = StartTime;
        State state(world);
        state.curr_params = start;
        ReferenceStepper reference;
        reference.curr = start;
        // The records carry over between frames, so later frames also test whatever State keeps
        // from one update to the next.
        for (int frame = 0; frame < FramesPerCase; ++frame) {
            const double span = random.span();
            const double elapsed = random.elapsed();
            const FurnitureKind press = random.press();
            const std::uint64_t draw_seed = random.pick(1 << 30);
            clock.set(StartTime + elapsed / World::TimeScale);
            world.real_delta_time = span / World::TimeScale;
            draw_qualities_from(draw_seed);
            // The reference gets the times as the world reports them, not the raw span and
            // elapsed, so rounding in the scale conversion is the same for both.
            reference.update(world.game_delta_time(), world.game_elapsed_time(), press);
            // Reseeded because the reference may have used up draws; otherwise the two runs would
            // give new items different qualities.
            draw_qualities_from(draw_seed);
            state.update(press);
            expect_same_record(state.curr_params, reference.curr, "current");
            expect_same_record(*state.last_params, reference.last, "last step's start");
            EXPECT_EQ(state.items_changed, reference.items_changed);
            EXPECT_EQ(state.pump_up, reference.pump_up);
            EXPECT_EQ(state.has_day_change, reference.has_day_change);
            EXPECT_EQ(state.ignored, reference.ignored);
            EXPECT_EQ(state.state_changed, reference.state_changed());
            // Once the records differ, later frames would only repeat the failure. Breaking out,
            // rather than returning, still reaches the reset of the quality source below.
            if (HasFailure()) break;
            quiet.clear();
        }
        if (HasFailure()) break;
    }
    Item::set_quality_source_for_tests(nullptr);
}

}  // namespace catchup_equivalence_test
