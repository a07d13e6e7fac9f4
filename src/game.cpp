/*
 * Runs the game as a series of App objects, each of which builds everything, restores the stored
 * save and stays in the frame loop until that ends. Storing a save handed over by the player sets
 * a file-wide flag, which makes run_game build another App on the new document. In a frame, update
 * carries the pressed piece from the input to the state, then the state's results to the cat, the
 * displays and the save, while show draws from back to front.
 */
#include "game.h"

#include <utility>

#include "platform/services/log.h"
#include "platform/services/notice_board.h"
#include "platform/services/shell_identity.h"
#include "platform/services/stop_request.h"
#include "save_offer.h"
#include "sprite.h"

namespace {
// Set when a save the player handed the game has been stored: the run that ends now is
// followed by one on that save.
bool opened_save_stored = false;
}  // namespace

// The sprites must be registered before the first App, whose constructor builds the palette from
// the registered image files.
int run_game() {
    register_sprites();
    // Lets the taskbar group and pin the game as itself rather than as its host process.
    fw::set_shell_identity(App::AppID);
    App::Opening opening = App::Opening::TitleCard;
    opened_save_stored = false;
    do {
        // The App lives only for the loop body, so it is destroyed before the condition is tested
        // and the next one is built. The exchange there also clears the flag, so one stored save
        // leads to one more run.
        App app(opening);
        opening = App::Opening::OpenedSave;
    } while (std::exchange(opened_save_stored, false) && !fw::stop_requested());
    return 0;
}

// The game goes on with the new cat as after a start: the next run restores it from the
// stored document and catches up on its time, so no rule has to know it changed mid-game.
bool open_save_file(const std::string& path) {
    std::string refusal;
    const std::optional<SaveOffer> offer = SaveOffer::from_file(path, refusal);
    if (!offer) {
        fw::log_line("Dropped file refused: " + path);
        fw::NoticeBoard::post_sign(refusal);
        return false;
    }
    try {
        const std::string kept = offer->replace_stored(*App::save_storage());
        fw::log_line("Playing on dropped save " + path +
                     (kept.empty() ? std::string() : "; kept the one before as " + kept));
        fw::NoticeBoard::post_start_notice(
            "Playing on the dropped save" +
            (kept.empty() ? std::string() : "; the cat before it was kept as " + kept) + ".");
    } catch (const std::exception& e) {
        fw::log_line(std::string("Exception ") + e.what());
        // A storage error carries its own reason for the sign; other exceptions show their what()
        // text.
        const auto* storage = dynamic_cast<const fw::StorageError*>(&e);
        fw::NoticeBoard::post_sign("The dropped save was not stored: " +
                                   (storage ? storage->reason() : std::string(e.what())) +
                                   "; nothing changed.");
        return false;
    }
    // A refusal or an exception returns before this point and so asks for no further run.
    opened_save_stored = true;
    return true;
}

void register_sprites() {
    Sprite::register_class<CatBody>();
    Sprite::register_class<CatFace>();
    Sprite::register_class<Clock>();
    Sprite::register_class<Shadow>();
    Sprite::register_class<Room>();
    Sprite::register_class<StateDisplay>();
}

App::WindowSetup::WindowSetup() {
    fw::Config cfg;
    cfg.width = static_cast<int>(World::ScreenSize.x);
    cfg.height = static_cast<int>(World::ScreenSize.y);
    cfg.title = World::Title;
    cfg.fps = World::Fps;
    cfg.scale = DisplayScale;
    cfg.notice_font = ItemPile::FontFile;
    cfg.notice_fallback_font = NoticeFallbackFontFile;
    fw::init(cfg);
}

App::App(Opening opening) : App(NoLoop{}, opening) {
    fw::run([this] { update(); }, [this] { show(); });
}

App::App(NoLoop, Opening opening) : color_palette(Sprite::image_files()) {
    if (opening == Opening::OpenedSave) title.dismiss();
    _reload_world();
}

std::unique_ptr<fw::SaveStorage> App::save_storage() {
    if (auto store = fw::key_value_store()) return Savedata::browser_storage(std::move(store));
    return Savedata::file_storage(save_folder);
}

std::string App::save_folder() {
    return fw::user_data_dir(Savedata::Vendor, Savedata::Application);
}

void App::_reload_world() {
    const std::optional<double> start_time = savedata.start_time();  // 0 reads as absent
    if (!start_time) {
        // With no stored start time this is a new game: it is saved at once, so the next start
        // finds a start time and takes the restoring path below.
        savedata.start_over(world.start_time);
        savedata.set_elapsed_time(0);
        savedata.save();
        return;
    }
    world.start_time = *start_time;
    world.real_elapsed_time = savedata.elapsed_time();
    // state_params of the wrong type counts as partly read too: the cat would lose all of it.
    const auto stored = savedata.data().find("state_params");
    const bool object = stored == savedata.data().end() || stored->is_object();
    // load_params is the left operand, so it runs whatever the type check gave. A missing
    // state_params passes that check; one stored as, say, a list fails it, and the copy is kept.
    if (!state.load_params(savedata.state_params()) || !object) savedata.keep_read_copy_aside();
    cat_body.set_location(state.curr_kind());
}

void App::update() {
    world.update();
    _day_change();
    const FurnitureKind pressed = input.update();
    Furniture::update(input.cursor, pressed);
    state.update(pressed);
    // Returning here also skips _save, so this frame writes nothing to the stored document.
    if (state.interrupted) return;  // the program ends; the next start replays it all again
    // Taken after the state's update, so the read-outs and the face show the same values in this
    // frame.
    const PublicParams params = state.public_params();
    state_display.update(params, state.ignored);
    clock.update(params);
    cat_body.update(state.curr_kind(), state.pump_up);
    cat_shadow.update(cat_body.shadow_location());
    const bool face_changed = cat_face.update(_cat_face_kind(params, state.curr_kind()), pressed);
    // Needs the cat's position after its move in this frame.
    item_pile.update(state.curr_params.itm, cat_body.foot_location().y);
    away_account.update(world, state, pressed, title.visible());
    if (_should_save(pressed)) _save();
    if (face_changed) sound.play();
}

bool App::_should_save(FurnitureKind pressed) const {
    // Empty is 0, so a press of any piece saves, even when it changed no state.
    return value_of(pressed) != 0 || state.state_changed;
}

void App::_save() {
    savedata.set_state_params(state.params_dict());
    savedata.set_elapsed_time(world.real_elapsed_time);
    savedata.save();
}

void App::_day_change() {
    if (const auto ratio = Clock::fade_ratio(world.tic, world.day_change_tic)) {
        color_palette.set_ratio(*ratio);
    }
}

std::optional<FaceKind> App::_cat_face_kind(const PublicParams& params, StateKind kind) {
    // Health is tested before stamina, so a cat low in both cries. Both tests precede the
    // activity, so a sleeping cat shows a face when either is low.
    if (params.health <= State::HealthLow) return FaceKind::Cry;
    if (params.stamina <= State::StaminaLow) return FaceKind::Sleepy;
    switch (kind) {
        case StateKind::Synthesizing:
            return FaceKind::Smile;
        case StateKind::Reading:
            return FaceKind::Reading;
        case StateKind::Cleaning:
            return FaceKind::Sober;
        case StateKind::Sleeping:
            return std::nullopt;
        case StateKind::Idle:
            return FaceKind::Idle;
    }
    return std::nullopt;
}

// Later calls paint over earlier ones: the cat is drawn between the two parts of the item pile,
// and the title comes last, on top of everything.
void App::show() const {
    room.show();
    // While the cat is cleaning, the room's own broom is left out.
    if (!cat_body.is_cleaning()) room.show_broom();
    clock.show();
    cat_shadow.show();
    room.show_sofa_desk();
    item_pile.show_behind();
    cat_body.show();
    item_pile.show_ahead();
    room.show_caldron();
    cat_body.show_over();
    _show_furnitures();
    cat_face.show();
    state_display.show();
    clock.show_day();
    mini_help.show();
    title.show();
}

void App::_show_furnitures() const {
    for (const Furniture* piece : {&sofa, &bookshelf, &caldron, &broom, &desk}) piece->show();
}
