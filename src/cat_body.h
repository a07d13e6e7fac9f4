// The cat as it moves about the room: it walks to the spot of its activity, sways while
// sweeping, and picks the animation frame, pose and arm overlay for each frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cat_walk.h"
#include "consts.h"
#include "platform/framework/framework.h"
#include "utilities.h"

enum class CatBodyState { Idle = 0, Walking = 1, Synthesizing = 2, Sleeping = 3 };

class CatBody {
public:
    static constexpr const char* File = "images/cat_body.png";
    static constexpr const char* FileSleepRead = "images/cat_body_sleep_read.png";
    static constexpr const char* FileArm = "images/cat_body_arm.png";
    static constexpr const char* FileBlink = "images/cat_body_blink.png";
    static constexpr Vec2 ImageSize{1440, 128};
    static constexpr Vec2 ImageSizeSleepRead{480, 128};
    static constexpr Vec2 ImageSizeArm{1440, 128};
    static constexpr Vec2 ImageSizeBlink{96, 128};
    static constexpr Vec2 Size{96, 128};
    static constexpr Vec2 StartLocation{100, 120};
    // The longest step in one frame, and how near the spot counts as there.
    static constexpr double speed = 1.4;
    static constexpr double max_diff = 2.0;
    // Frame shown after an idle pump-up, and for how long.
    static constexpr int PumpUpFrame = 2;
    static constexpr long long PumpUpTics = 15;
    // The blink overlay shows for BlinkTics frames every BlinkPeriod frames.
    static constexpr long long BlinkPeriod = 150;
    static constexpr long long BlinkTics = 3;
    // The sway at the broom: amplitude in pixels, and frames per radian.
    static constexpr double SwayAmplitude = 30;
    static constexpr double SwayTicsPerRadian = 60;

    CatBody();

    static std::vector<std::string> image_files() {
        return {File, FileSleepRead, FileArm, FileBlink};
    }
    static Vec2 target_location(StateKind kind);

    void set_location(StateKind kind);
    void update(StateKind kind, bool pumpup);

    Vec2 foot_location() const { return location + Vec2(0, Size.y / 2); }
    std::optional<Vec2> shadow_location() const;
    bool is_cleaning() const { return walk_around_tic.has_value(); }
    bool is_mirrored() const { return flip_x && state == CatBodyState::Walking; }
    bool blink_shown() const;

    void show() const;
    void show_over() const;

    fw::Image image;
    fw::Image image_sleep_read;
    fw::Image image_arm;
    fw::Image image_blink;

    StateKind state_kind = StateKind::Idle;
    Vec2 location = StartLocation;
    CatWalk cat_walk{max_diff};
    long long tic = 0;
    std::optional<CatBodyState> state = CatBodyState::Idle;
    std::optional<int> sprite_index = 0;
    std::optional<int> sprite_index_arm;
    std::optional<int> sprite_index_sleep_read;
    bool flip_x = false;
    long long pumpup_tic = 0;
    std::optional<long long> walk_around_tic;

private:
    void _move_to(const Vec2& target);
    void _walk_around();
    void _adjust_location();
    void _set_sprite();
    void _draw_cell(const fw::Image& sheet, int cell, bool mirrored) const;
};
