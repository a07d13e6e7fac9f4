/*
 * Collects a frame's drawing calls as command values and paints them when the pixels are needed.
 * The free drawing functions build a command and hand it to the shared list; end_frame then paints
 * what is left, or leaves the screen alone when the list equals the previous frame's. Images and
 * fonts announce a change through draw_sync, which paints pending calls first, while the old
 * contents still exist.
 */
#include "platform/framework/draw_list.h"

#include <utility>

#include "platform/framework/framework_state.h"
#include "platform/framework/raster.h"

namespace fw {

namespace {
// Plain globals, so that images destroyed while the program ends can still ask.
bool has_pending = false;
// Set while flush runs: painting writes to the screen, itself an Image whose pixels() calls
// before_change, which would otherwise enter flush again.
bool painting = false;
std::uint64_t last_version = 0;

// Exact comparison, so a NaN argument never counts as the same call.
bool same(double a, double b) {
    return a == b;
}
}  // namespace

namespace draw_sync {
void before_change() {
    // The plain flag is tested before state() is touched, so an image destroyed after the state at
    // program end does not reach for it.
    if (has_pending && !painting) state().draws.flush(state().screen);
}

std::uint64_t next_version() {
    // One counter serves images and fonts alike, so a new image at a destroyed one's address still
    // has a different version.
    return ++last_version;
}
}  // namespace draw_sync

bool DrawCommand::operator==(const DrawCommand& o) const {
    // Image and font are compared by address and never read, so the previous frame's commands may
    // name objects that no longer exist.
    return kind == o.kind && color == o.color && colkey == o.colkey && same(x, o.x) &&
           same(y, o.y) && same(w, o.w) && same(h, o.h) && same(u, o.u) && same(v, o.v) &&
           same(rotate, o.rotate) && same(scale, o.scale) && image == o.image && font == o.font &&
           source_version == o.source_version && text == o.text;
}

void DrawList::paint(Image& screen, const DrawCommand& c) {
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

void DrawList::begin_frame(Image& screen) {
    flush(screen);
    frame_.clear();
    done_ = 0;
    in_frame_ = true;
}

void DrawList::end_frame(Image& screen) {
    // A flush during the frame, such as one from screen(), makes done_ nonzero: the screen then
    // holds only part of this frame, so the rest must be painted even if the lists match.
    if (done_ == 0 && previous_valid_ && frame_ == previous_) {
        // The screen already holds exactly what these calls would paint.
        ++kept_frames_;
    } else {
        flush(screen);
        ++painted_frames_;
    }
    in_frame_ = false;
    // The kept path never ran flush, so the flag is cleared here for both.
    has_pending = false;
    std::swap(previous_, frame_);
    frame_.clear();
    done_ = 0;
    previous_valid_ = true;
}

void DrawList::record(Image& screen, DrawCommand command) {
    if (!in_frame_) {
        paint(screen, command);
        // This paint went over what the last frame left, so the next frame cannot be skipped by
        // comparison.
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
    // Resumes at done_: if 3 of 5 calls were painted by an earlier flush, this paints the calls at
    // 3 and 4.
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

// Drops pending calls without painting them, so it must run before the screen is replaced;
// otherwise the assignment would first paint them onto the old one.
void DrawList::forget() {
    painted_frames_ = 0;
    kept_frames_ = 0;
    frame_.clear();
    previous_.clear();
    done_ = 0;
    in_frame_ = false;
    previous_valid_ = false;
    screen_changed_ = true;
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

DrawCommand command(DrawCommand::Kind kind, double x, double y, Index color) {
    DrawCommand c;
    c.kind = kind;
    c.x = x;
    c.y = y;
    c.color = color;
    return c;
}

DrawCommand box(DrawCommand::Kind kind, double x, double y, double w, double h, Index color) {
    DrawCommand c = command(kind, x, y, color);
    c.w = w;
    c.h = h;
    return c;
}
}  // namespace

void cls(Index color) {
    record(command(DrawCommand::Kind::Cls, 0, 0, color));
}

void rect(double x, double y, double w, double h, Index color) {
    record(box(DrawCommand::Kind::Rect, x, y, w, h, color));
}

void rectb(double x, double y, double w, double h, Index color) {
    record(box(DrawCommand::Kind::Rectb, x, y, w, h, color));
}

void blt(double x, double y, const Image& image, double u, double v, double w, double h, int colkey,
         double rotate, double scale) {
    DrawCommand c = box(DrawCommand::Kind::Blt, x, y, w, h, 0);
    c.u = u;
    c.v = v;
    c.colkey = colkey;
    c.rotate = rotate;
    c.scale = scale;
    c.image = &image;
    // Any later change to the image flushes first, so the version noted here is the one that gets
    // painted.
    c.source_version = image.version();
    record(std::move(c));
}

void text(double x, double y, const std::string& s, Index color, const Font& font) {
    DrawCommand c = command(DrawCommand::Kind::Text, x, y, color);
    c.text = s;
    c.font = &font;
    c.source_version = font.version();
    record(std::move(c));
}

}  // namespace fw
