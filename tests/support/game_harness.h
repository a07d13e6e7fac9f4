// Runs the whole game on the headless backend with a scripted wall clock, scripted input, a
// temporary save folder and predictable item qualities.
#pragma once

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "fake_clock.h"
#include "game.h"
#include "headless_game.h"
#include "item.h"
#include "log_capture.h"
#include "savedata.h"
#include "sprite.h"
#include "temp_dir.h"

namespace game_test {

class GameHarness {
public:
    static constexpr double FrameSeconds = 1.0 / 30;

    GameHarness() {
        backend = &install_headless(1, dir.path());
        clock.install();  // after the reset that the fresh framework begins with
        reset_game_statics();
        register_sprites();
        Item::set_quality_source_for_tests([](double, double high) { return high; });
    }
    ~GameHarness() {
        app.reset();
        Item::set_quality_source_for_tests({});
        Sprite::clear_for_tests();
        fw::reset();
    }

    std::string save_folder() const {
        return dir.path() + "/" + Savedata::Vendor + "/" + Savedata::Application;
    }
    std::string save_path() const { return save_folder() + "/savedata_0"; }

    void write_save(const nlohmann::ordered_json& doc) const { write_save_text(doc.dump()); }
    void write_save_text(const std::string& text) const {
        std::filesystem::create_directories(save_folder());
        std::ofstream(save_path()) << text;
    }
    static std::string read_text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    nlohmann::ordered_json read_save() const {
        std::ifstream in(save_path());
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::ordered_json::parse(text.str());
    }
    // A save of a game started `age` real seconds ago, last saved `absence` seconds ago.
    void write_restorable_save(const nlohmann::ordered_json& state_params, double age,
                               double absence = 0) const {
        nlohmann::ordered_json doc;
        doc["start_time"] = clock.now - age;
        doc["elapsed_time"] = age - absence;
        doc["saved_time"] = clock.now - absence;
        doc["state_params"] = state_params;
        write_save(doc);
    }

    App& start() {
        app = std::make_unique<App>(App::NoLoop{});
        return *app;
    }
    // The program started again on the same save folder, as after closing it.
    App& restart() {
        app.reset();
        reset_game_statics();
        register_sprites();
        return start();
    }
    // One frame as the loop runs it: time moves on, then update, then draw.
    void frame() {
        clock.now += FrameSeconds;
        app->update();
        app->show();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void run_until_tic(long long tic) {
        while (app->world.tic < tic) frame();
    }
    void mouse_down(double x, double y) {
        backend->set_mouse(x, y);
        backend->set_held(fw::Button::MouseLeft, true);
    }
    void mouse_up() { backend->set_held(fw::Button::MouseLeft, false); }

    TempDir dir;
    FakeClock clock;
    fw::HeadlessBackend* backend = nullptr;
    std::unique_ptr<App> app;
};

}  // namespace game_test
