/*
 * Records drawing calls during a frame and paints them late, so that a frame whose calls equal the
 * previous frame's need not be painted at all. The calls at the end of the code build a
 * DrawCommand and pass it to the shared DrawList; between begin_frame and end_frame it is queued,
 * otherwise painted at once. A flush in the middle of a frame, such as one from before_change,
 * paints what is queued so far and keeps it for the comparison.
 */
#include "platform/framework/draw_list.h"

#include <tuple>
#include <utility>

#include "platform/framework/framework_state.h"
#include "platform/framework/raster.h"

namespace fw {

namespace {
// Plain globals, so that images destroyed while the program ends can still ask.
bool has_pending = false;
// True while flush paints, so that a change reported during painting does not start a nested
// flush.
bool painting = false;
std::uint64_t last_version = 0;

// Commands hold pointers to images and fonts, not copies, so both must still exist and be
// unchanged when the command is painted.
void paint(Image& screen, const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Cls:
            raster::cls(screen, c.color);
            break;
        case DrawCommand::Kind::Rect:
            raster::rect(screen, c.x, c.y, c.w, c.h, c.color);
            break;
        case DrawCommand::Kind::Rectb:
            raster::rectb(screen, c.x, c.y, c.w, c.h, c.color);
            break;
        case DrawCommand::Kind::Blt:
            raster::blt(screen, c.x, c.y, *c.image, c.u, c.v, c.w, c.h, c.colkey, c.rotate,
                        c.scale);
            break;
        case DrawCommand::Kind::Text:
            raster::text(screen, c.x, c.y, c.text, c.color, *c.font);
            break;
    }
}
}  // namespace

namespace draw_sync {
void before_change() {
    // has_pending is tested first, so state() is not touched when nothing waits.
    if (has_pending && !painting) state().draws.flush(state().screen);
}

std::uint64_t next_version() {
    return ++last_version;
}
}  // namespace draw_sync

// Doubles compare exactly, so a NaN argument never counts as the same call.
bool DrawCommand::operator==(const DrawCommand& o) const {
    // Images and fonts compare by address, so source_version is what tells apart two calls on the
    // same object with different contents.
    const auto fields = [](const DrawCommand& c) {
        return std::tie(c.kind, c.color, c.colkey, c.x, c.y, c.w, c.h, c.u, c.v, c.rotate, c.scale,
                        c.image, c.font, c.source_version, c.text);
    };
    return fields(*this) == fields(o);
}

void DrawList::begin_frame(Image& screen) {
    flush(screen);
    frame_.clear();
    done_ = 0;
    in_frame_ = true;
}

void DrawList::end_frame(Image& screen) {
    // done_ above 0 means a flush has already painted part of this frame over the old picture, so
    // the rest must follow even when the calls are equal.
    if (done_ == 0 && previous_valid_ && frame_ == previous_) {
        // The screen already holds exactly what these calls would paint.
        ++kept_frames_;
    } else {
        flush(screen);
        ++painted_frames_;
    }
    in_frame_ = false;
    has_pending = false;
    std::swap(previous_, frame_);
    frame_.clear();
    done_ = 0;
    previous_valid_ = true;
}

void DrawList::record(Image& screen, DrawCommand command) {
    if (!in_frame_) {
        paint(screen, command);
        // The screen no longer shows just the last frame's calls, so the next frame must be
        // painted even if it repeats them.
        previous_valid_ = false;
        screen_changed_ = true;
        return;
    }
    frame_.push_back(std::move(command));
    has_pending = true;
}

void DrawList::flush(Image& screen) {
    if (!pending()) return;
    painting = true;
    // Goes on where the last flush stopped: after 5 painted calls and 2 new ones, only places 5
    // and 6 are painted. Painted commands stay in the list for end_frame to compare.
    for (; done_ < frame_.size(); ++done_) paint(screen, frame_[done_]);
    painting = false;
    has_pending = false;
    screen_changed_ = true;
    if (!in_frame_) {
        // Painted outside the frame protocol: no frame to compare with any more.
        frame_.clear();
        done_ = 0;
        previous_valid_ = false;
    }
}

void DrawList::forget() {
    *this = DrawList();
    // The flag is a global, so assigning a fresh list does not reset it.
    has_pending = false;
}

bool DrawList::take_screen_changed() {
    return std::exchange(screen_changed_, false);
}

// The drawing calls of framework.h.

namespace {
void record(DrawCommand command) {
    state().draws.record(state().screen, std::move(command));
}

// Fields that a kind does not use get fixed values, so they cannot make two equal calls differ.
DrawCommand box(DrawCommand::Kind kind, double x, double y, double w, double h, Index color) {
    return {kind, color, NoColorKey, x, y, w, h, 0, 0, 0, 1, nullptr, nullptr, 0, {}};
}
}  // namespace

void cls(Index color) {
    record(box(DrawCommand::Kind::Cls, 0, 0, 0, 0, color));
}

void rect(double x, double y, double w, double h, Index color) {
    record(box(DrawCommand::Kind::Rect, x, y, w, h, color));
}

void rectb(double x, double y, double w, double h, Index color) {
    record(box(DrawCommand::Kind::Rectb, x, y, w, h, color));
}

void blt(double x, double y, const Image& image, double u, double v, double w, double h, int colkey,
         double rotate, double scale) {
    // The version is taken at the time of the call, so a redrawn image makes the next frame's
    // command differ.
    record({DrawCommand::Kind::Blt, 0, colkey, x, y, w, h, u, v, rotate, scale, &image, nullptr,
            image.version(), std::string()});
}

void text(double x, double y, const std::string& s, Index color, const Font& font) {
    record({DrawCommand::Kind::Text, color, NoColorKey, x, y, 0, 0, 0, 0, 0, 1, nullptr, &font,
            font.version(), s});
}

}  // namespace fw
