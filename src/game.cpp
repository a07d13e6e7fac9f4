#include "game.h"

#include "platform/services/shell_identity.h"
#include "sprite.h"

int run_game() {
    register_sprites();
    // Lets the taskbar group and pin the game as itself rather than as its host process.
    fw::set_shell_identity(App::AppID);
    App app;
    return 0;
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

App::App() : App(NoLoop{}) {
    fw::run([this] { update(); }, [this] { show(); });
}

App::App(NoLoop) : color_palette(Sprite::image_files()) {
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
    if (!state.load_params(savedata.state_params()) || !object) savedata.keep_read_copy_aside();
    cat_body.set_location(state.curr_kind());
}

void App::update() {
    world.update();
    _day_change();
    const FurnitureKind pressed = input.update();
    Furniture::update(input.cursor, pressed);
    state.update(pressed);
    if (state.interrupted) return;  // the program ends; the next start replays it all again
    const PublicParams params = state.public_params();
    state_display.update(params, state.ignored);
    clock.update(params);
    cat_body.update(state.curr_kind(), state.pump_up);
    cat_shadow.update(cat_body.shadow_location());
    const bool face_changed = cat_face.update(_cat_face_kind(params, state.curr_kind()), pressed);
    item_pile.update(state.curr_params.itm, cat_body.foot_location().y);
    away_account.update(world, state, pressed, title.visible());
    if (_should_save(pressed)) _save();
    if (face_changed) sound.play();
}

bool App::_should_save(FurnitureKind pressed) const {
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

void App::show() const {
    room.show();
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
