/*
 * Times the face close-up in frames and chooses which face it shows. update() advances the clock
 * and restarts the timers that visible_face() compares it with, so it has to run once per frame,
 * before show().
 */
#include "cat_face.h"

#include "platform/services/log.h"
#include "world.h"

namespace {
std::string printable_face(const std::optional<FaceKind>& kind) {
    return kind ? printable(*kind) : "None";
}
std::string face_name(const std::optional<FaceKind>& kind) {
    return kind ? name_of(*kind) : "None";
}
}  // namespace

static_assert(CatFace::ImageSize.x == CatFace::Size.x * member_count<FaceKind>(),
              "cat_face.png holds one cell for every FaceKind");

CatFace::CatFace() : image(ImageSize.x, ImageSize.y) {
    image.load(0, 0, File);
}

bool CatFace::update(std::optional<FaceKind> face_kind, FurnitureKind pressed) {
    ++tic;
    // A value of 0 means no press. Both timers restart, so a press at tic 200 shows astonishment
    // through 229 and then the mood through 349.
    if (value_of(pressed) != 0) {
        pressed_tic = tic;
        show_start_tic = tic;
    }
    if (face_kind != kind) {
        fw::log_line(printable_face(face_kind));
        kind = face_kind;
        show_start_tic = tic;
        fw::log_line("FaceKind changed to " + face_name(face_kind));
    }
    return show_start_tic == tic;
}

std::optional<FaceKind> CatFace::visible_face() const {
    // Tested first, so astonishment hides the mood while both periods run.
    if (tic < pressed_tic + AstonishedTics) return FaceKind::Astonished;
    if (tic < show_start_tic + ShowTics) return kind;
    return std::nullopt;
}

void CatFace::show() const {
    const auto face = visible_face();
    if (!face) return;
    blt_center(location.x, location.y, image, Size.x * value_of(*face), 0, Size.x, Size.y,
               World::BgIndex);
}
