/*
 * Moves the cat one step per frame and chooses the sheet cells that draw it. update() first
 * settles the location, by walking or swaying, and then picks the cells, because a step taken in
 * this frame overrides the pose of the activity. The drawing methods only read what update() left
 * behind. After an update either sprite_index or sprite_index_sleep_read is set, not both, and
 * that decides which sheet show() uses.
 */
#include "cat_body.h"

#include <algorithm>
#include <cmath>

#include "furniture.h"
#include "world.h"

namespace {

// One animation cycle: the frame shows cells[i] while (tic mod length) < until[i].
struct Cycle {
    // Must be a whole number of at least 1, since cell_at() casts it to an integer and divides by
    // it.
    double length;
    int count;
    double until[4];
    int cells[4];
};

constexpr Cycle WalkCycle{16, 4, {4, 8, 12, 16}, {3, 4, 5, 4}};
// Tics are whole, so the fractional limits give cell 9 twelve tics (0 to 11) and the other three
// eleven each.
constexpr Cycle SynthesizeCycle{45, 4, {11.25, 22.5, 33.75, 45}, {9, 10, 11, 12}};
constexpr Cycle CleanCycle{30, 2, {15, 30}, {13, 14}};
constexpr Cycle SleepCycle{60, 3, {20, 40, 60}, {0, 1, 2}};
constexpr Cycle ReadCycle{210, 2, {10, 210}, {4, 3}};
constexpr Cycle IdleCycle{30, 2, {15, 30}, {0, 1}};
// Walking to the right uses the three cells after the left-walking ones.
constexpr int MirroredWalkOffset = 3;

// The last limit is not tested: whatever passes the earlier ones gets the last cell.
int cell_at(const Cycle& cycle, long long tic) {
    const double t = static_cast<double>(tic % static_cast<long long>(cycle.length));
    for (int i = 0; i < cycle.count - 1; ++i) {
        if (t < cycle.until[i]) return cycle.cells[i];
    }
    return cycle.cells[cycle.count - 1];
}

fw::Image load_sheet(const char* path, const Vec2& size) {
    fw::Image sheet(static_cast<int>(size.x), static_cast<int>(size.y));
    sheet.load(0, 0, path);
    return sheet;
}

}  // namespace

CatBody::CatBody()
    : image(load_sheet(File, ImageSize)),
      image_sleep_read(load_sheet(FileSleepRead, ImageSizeSleepRead)),
      image_arm(load_sheet(FileArm, ImageSizeArm)),
      image_blink(load_sheet(FileBlink, ImageSizeBlink)) {}

Vec2 CatBody::target_location(StateKind kind) {
    return Furniture::cat_location(piece_of(kind));  // Empty, an internal error, throws
}

// Puts the cat on the spot at once, without a walk; the sprite indices stay as they were until the
// next update().
void CatBody::set_location(StateKind kind) {
    state_kind = kind;
    location = target_location(kind);
}

void CatBody::update(StateKind kind, bool pumpup) {
    ++tic;
    // Cleared every frame, so Walking holds only if _move_to() takes a step in this one.
    state.reset();
    state_kind = kind;
    // Leaving Cleaning ends the sway, so the next cleaning has to walk to the spot again before
    // swaying.
    if (kind != StateKind::Cleaning) walk_around_tic.reset();
    if (pumpup) pumpup_tic = tic;
    const Vec2 target = target_location(kind);
    if (!walk_around_tic) {
        _move_to(target);
    } else {
        _walk_around();
    }
    _adjust_location();
    _set_sprite();
}

std::optional<Vec2> CatBody::shadow_location() const {
    if (sprite_index_sleep_read) return std::nullopt;
    return foot_location();
}

void CatBody::_move_to(const Vec2& target) {
    const Vec2 waypoint = cat_walk.target_for_now(location, target);
    const Vec2 d = waypoint - location;
    const double length = d.length();
    // Returning here also keeps a zero length out of the division below. As speed is less than
    // max_diff, a step cannot overshoot the waypoint.
    if (length < max_diff) {
        if (state_kind == StateKind::Cleaning && !walk_around_tic) walk_around_tic = tic;
        return;
    }
    location += d.div(length).mul(std::min(speed, length));
    state = CatBodyState::Walking;
    // A horizontal distance under one pixel truncates to 0, so a nearly vertical walk does not
    // count as going right.
    flip_x = std::trunc(d.x) > 0;
}

// Computes the location from the spot and the elapsed tics instead of adding to it, so no error
// builds up. The first swaying frame has angle 1/60, about half a pixel to the right.
void CatBody::_walk_around() {
    const double angle = static_cast<double>(tic - *walk_around_tic) / SwayTicsPerRadian;
    location = target_location(StateKind::Cleaning) + Vec2(SwayAmplitude * std::sin(angle), 0);
}

void CatBody::_adjust_location() {
    const Vec2 sofa = Furniture::cat_location(FurnitureKind::Sofa);
    const Vec2 bookshelf = Furniture::cat_location(FurnitureKind::Bookshelf);
    // Arrival may leave the cat almost 2 pixels off its spot, and _move_to() may already have
    // stepped 1.4 away; the total of 3.4 is still within 4.
    const double snap_distance = 2 * max_diff;
    if (state_kind == StateKind::Reading && (location - sofa).length() < snap_distance) {
        location = bookshelf;
    } else if (state_kind == StateKind::Sleeping &&
               (location - bookshelf).length() < snap_distance) {
        location = sofa;
    }
}

void CatBody::_set_sprite() {
    sprite_index_arm.reset();
    sprite_index_sleep_read.reset();
    if (state == CatBodyState::Walking) {
        // Walking right at tic 20: 20 mod 16 is 4, which gives cell 4, and the offset makes it 7.
        sprite_index = cell_at(WalkCycle, tic) + (flip_x ? MirroredWalkOffset : 0);
        return;
    }
    switch (state_kind) {
        case StateKind::Synthesizing:
            sprite_index = cell_at(SynthesizeCycle, tic);
            sprite_index_arm = sprite_index;
            return;
        case StateKind::Cleaning:
            sprite_index = cell_at(CleanCycle, tic);
            sprite_index_arm = sprite_index;
            return;
        case StateKind::Sleeping:
            sprite_index.reset();
            sprite_index_sleep_read = cell_at(SleepCycle, tic);
            return;
        case StateKind::Reading:
            sprite_index.reset();
            sprite_index_sleep_read = cell_at(ReadCycle, tic);
            return;
        case StateKind::Idle:
            // A pump-up at tic 100 holds its frame through tic 114.
            sprite_index = tic < pumpup_tic + PumpUpTics ? PumpUpFrame : cell_at(IdleCycle, tic);
            return;
    }
}

bool CatBody::blink_shown() const {
    return sprite_index && tic % BlinkPeriod < BlinkTics && *sprite_index != PumpUpFrame;
}

void CatBody::show() const {
    if (sprite_index) {
        _draw_cell(image, *sprite_index, is_mirrored());
        if (blink_shown()) _draw_cell(image_blink, 0, is_mirrored());
    } else if (sprite_index_sleep_read) {
        _draw_cell(image_sleep_read, *sprite_index_sleep_read, false);
    }
}

void CatBody::show_over() const {
    if (sprite_index_arm) _draw_cell(image_arm, *sprite_index_arm, false);
}

void CatBody::_draw_cell(const fw::Image& sheet, int cell, bool mirrored) const {
    // A negative width draws the cell mirrored; the source column is still counted from the left,
    // so cell 7 starts at 672.
    const double w = mirrored ? -Size.x : Size.x;
    blt_center(location.x, location.y, sheet, cell * Size.x, 0, w, Size.y, World::BgIndex);
}
