// The entry point and the application shell: builds every object once, restores the saved
// game or starts a new one, then runs one update and one draw per frame.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "away_account.h"
#include "cat_body.h"
#include "cat_face.h"
#include "clock.h"
#include "color_palette.h"
#include "consts.h"
#include "furniture.h"
#include "input.h"
#include "item_pile.h"
#include "mini_help.h"
#include "params.h"
#include "room.h"
#include "savedata.h"
#include "shadow.h"
#include "sound.h"
#include "state.h"
#include "state_display.h"
#include "title.h"
#include "world.h"

// Registers the classes whose images feed the palette, sets the Windows shell identity,
// then runs the game until its window closes. Returns the process exit status.
int run_game();

// A save file the player hands the running game (dropped onto its window). When the game
// would restore it, the stored save is kept aside, the file's document stored, and true
// returned: the frame loop is to end after this frame's events, and run_game starts the game
// again on it. Otherwise one sign says why, nothing changes, and the answer is false.
bool open_save_file(const std::string& path);

// The classes whose images feed the palette, in the order their colours are scanned.
void register_sprites();

class App {
public:
    static constexpr const wchar_t* AppID = L"tovrane.Purrholm.001";
    static constexpr int DisplayScale = 2;
    static constexpr double CatShadowScale = 0.7;
    // The characters of a folder name in a notice that the item pile's font lacks.
    static constexpr const char* NoticeFallbackFontFile = "fonts/unifont-signs.bdf";

    // How this run begins: at the program's start with the title card, or right after the
    // player handed the game a save, which the game goes on with at once.
    enum class Opening { TitleCard, OpenedSave };

    // Builds everything, restores or starts, then runs the frame loop until it ends.
    explicit App(Opening opening = Opening::TitleCard);
    // Builds everything and restores or starts, but leaves the frames to the caller.
    struct NoLoop {};
    explicit App(NoLoop, Opening opening = Opening::TitleCard);

    void update();
    void show() const;

    // The mood the face close-up shows for the care state, or none while the cat sleeps well.
    static std::optional<FaceKind> _cat_face_kind(const PublicParams& params, StateKind kind);

    // Where this platform keeps the save: in the backend's key-value store where it has one (a
    // browser), else in a file in the user's data folder. The one place that chooses.
    static std::unique_ptr<fw::SaveStorage> save_storage();
    // The user's data folder that holds the save file; the running copy locks it. Throws std::exception when
    // the platform has none.
    static std::string save_folder();

private:
    // Opens the window before any other member is built.
    struct WindowSetup {
        WindowSetup();
    };

    void _reload_world();
    void _day_change();
    bool _should_save(FurnitureKind pressed) const;
    void _save();
    void _show_furnitures() const;

    WindowSetup window_setup;

public:
    World world;
    Savedata savedata{save_storage()};
    ColorPalette color_palette;
    Room room;
    Furniture sofa{FurnitureKind::Sofa};
    Furniture bookshelf{FurnitureKind::Bookshelf};
    Furniture caldron{FurnitureKind::Caldron};
    Furniture broom{FurnitureKind::Broom};
    Furniture desk{FurnitureKind::Desk};
    CatBody cat_body;
    CatFace cat_face;
    Shadow cat_shadow{CatShadowScale};
    ItemPile item_pile;
    Input input;
    State state{world};
    StateDisplay state_display;
    Clock clock{world};
    MiniHelp mini_help;
    Title title{world};
    Sound sound;
    AwayAccount away_account;
};
