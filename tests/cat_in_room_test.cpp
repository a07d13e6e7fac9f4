// The cat against the room, frame by frame: walking past the sofa and to the bookshelf, and
// reading on the sofa's arm, drawn by the game itself on the headless backend. With
// PURRHOLM_UPDATE_GOLDENS=1 it also draws docs/cat-contact-sheet.png: the cat at every spot and
// along every walk past the furniture, so the art can be looked at frame by frame.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "furniture.h"
#include "platform/framework/pixel_snap.h"
#include "support/game_harness.h"
#include "support/log_capture.h"
#include "support/printers.h"

namespace cat_in_room_test {

using nlohmann::ordered_json;

constexpr int ScreenW = 320;
constexpr int ScreenH = 240;

bool updating() {
    const char* flag = std::getenv("PURRHOLM_UPDATE_GOLDENS");
    return flag && std::string(flag) == "1";
}

// The screen pixels a draw call covers.
struct Mask {
    std::vector<bool> on = std::vector<bool>(ScreenW * ScreenH, false);
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < ScreenW && y < ScreenH && on[y * ScreenW + x];
    }
    int top() const {
        for (int y = 0; y < ScreenH; ++y)
            for (int x = 0; x < ScreenW; ++x)
                if (at(x, y)) return y;
        return ScreenH;
    }
};

Mask drawn_by(const std::function<void()>& draw) {
    fw::cls(0);
    draw();
    Mask mask;
    const fw::Image& screen = fw::screen();
    for (int y = 0; y < ScreenH; ++y)
        for (int x = 0; x < ScreenW; ++x) mask.on[y * ScreenW + x] = screen.get(x, y) != 0;
    return mask;
}

struct Walk {
    const char* name;
    StateKind from;
    StateKind to;
};

// A restored game with a few items, past its title card, whose cat the test moves itself: a step
// is the cat body's own update (with its shadow and the item pile's depth sort), without the care
// state machine, so nothing else (a face close-up, a highlight) comes and goes; the game's own
// drawing then shows the frame.
class CatInRoom {
public:
    CatInRoom() {
        ordered_json items = ordered_json::array();
        for (double q : {0.11, 0.52, 0.93, 0.34, 0.75, 0.2, 0.66}) items.push_back({1, q});
        game.write_restorable_save({{"stt", 0}, {"stm", 1.0}, {"itm", items}}, 600);
        LogCapture logged;
        app = &game.start();
        game.run_until_tic(Title::ShowTics + 1);
    }

    void put_at(StateKind kind) { app->cat_body.set_location(kind); }

    void step(StateKind kind, bool pumpup = false) {
        app->cat_body.update(kind, pumpup);
        app->cat_shadow.update(app->cat_body.shadow_location());
        app->item_pile.update(app->state.curr_params.itm, app->cat_body.foot_location().y);
    }
    bool walking() const { return app->cat_body.state == CatBodyState::Walking; }

    // Walks from one spot to another, calling `seen` after every step, until the cat rests.
    void walk(const Walk& w, const std::function<void()>& seen) {
        put_at(w.from);
        for (int i = 0; i < 600; ++i) {
            step(w.to);
            seen();
            if (i > 0 && !walking()) return;
        }
        ADD_FAILURE() << w.name << ": the cat never arrived";
    }

    Mask cat() const {
        return drawn_by([this] { app->cat_body.show(); });
    }
    Mask sofa_and_desk() const {
        return drawn_by([this] { app->room.show_sofa_desk(); });
    }

    game_test::GameHarness game;
    App* app = nullptr;
};

// Columns of the sofa's hit rectangle where the sofa layer has a top edge (an opaque pixel with
// a clear one above it) within `depth` rows above the cat's highest pixel, over the top of its
// head. A few such columns make a piece of the sofa sit on the cat like a cap; one or two are
// the steep end of the backrest's rounded shoulder, whose top lies far higher.
int sofa_edges_just_above_the_head(const Mask& cat, const Mask& sofa, int depth) {
    const Range2 sofa_hit = *Furniture::range(FurnitureKind::Sofa);
    const int top = cat.top();
    int capped = 0;
    for (int x = 0; x < static_cast<int>(sofa_hit.x + sofa_hit.w); ++x) {
        bool crown = false;  // the cat reaches within the ear tips' rows in this column
        for (int y = top; y < top + 8; ++y) crown = crown || cat.at(x, y);
        if (!crown) continue;
        for (int y = top - depth; y < top; ++y)
            if (sofa.at(x, y) && !sofa.at(x, y - 1)) {
                ++capped;
                break;
            }
    }
    return capped;
}

constexpr int CapDepth = 10;
constexpr int CapWidth = 4;

const Walk WalksPastTheSofaArm[] = {
    {"desk to sofa", StateKind::Idle, StateKind::Sleeping},
    {"sofa to desk", StateKind::Sleeping, StateKind::Idle},
    {"desk to bookshelf", StateKind::Idle, StateKind::Reading},
    {"bookshelf to caldron", StateKind::Reading, StateKind::Synthesizing},
};

TEST(CatInRoom, NothingOfTheSofaSitsOnTheHeadOfACatWalkingPast) {
    CatInRoom scene;
    const Mask sofa = scene.sofa_and_desk();
    for (const Walk& walk : WalksPastTheSofaArm) {
        SCOPED_TRACE(walk.name);
        int frames = 0, capped = 0;
        Vec2 first;
        scene.walk(walk, [&] {
            if (!scene.walking()) return;
            ++frames;
            if (sofa_edges_just_above_the_head(scene.cat(), sofa, CapDepth) < CapWidth) return;
            if (capped++ == 0) first = scene.app->cat_body.location;
        });
        EXPECT_GT(frames, 20);
        EXPECT_EQ(capped, 0) << "frames, the first with the cat at (" << first.x << ", " << first.y
                             << ")";
    }
}

// How far the reader's lowest pixels reach below the sofa's top edges under them, at its least:
// over each column where the sofa layer has a top edge below the cat's highest pixel (the arm;
// the backrest runs on unbroken from above the cat), the cat's lowest pixel minus that edge.
int least_reach_below_the_arm(const Mask& cat, const Mask& sofa) {
    const int top = cat.top();
    int least = ScreenH;
    for (int x = 0; x < ScreenW; ++x) {
        int lowest = -1, edge = -1;
        for (int y = top; y < ScreenH; ++y) {
            if (cat.at(x, y)) lowest = y;
            if (edge < 0 && sofa.at(x, y) && !sofa.at(x, y - 1)) edge = y;
        }
        if (lowest >= 0 && edge >= 0) least = std::min(least, lowest - edge);
    }
    return least;
}

// The reading spot lies over the sofa's right arm: the reader must sit on the arm's top, not
// stand in front of it on the floor nor float above it.
TEST(CatInRoom, ReaderSitsOnTheSofaArm) {
    CatInRoom scene;
    const Mask sofa = scene.sofa_and_desk();
    scene.put_at(StateKind::Reading);
    bool seen[5] = {};
    for (int i = 0; i < 210; ++i) {  // one whole reading cycle: the page turns once
        scene.step(StateKind::Reading);
        const int pose = scene.app->cat_body.sprite_index_sleep_read.value_or(-1);
        ASSERT_TRUE(pose == 3 || pose == 4) << pose;
        if (seen[pose]) continue;
        seen[pose] = true;
        SCOPED_TRACE(pose);
        const int reach = least_reach_below_the_arm(scene.cat(), sofa);
        EXPECT_GE(reach, 0) << "floats above the arm";
        EXPECT_LE(reach, 6) << "stands below the arm's top";
    }
    EXPECT_TRUE(seen[3] && seen[4]);
}

// ---------------------------------------------------------------------------------------
// The contact sheet

constexpr int CellW = 112, CellH = 112;  // around the 96x128 cat cell, from its row 24 on
constexpr int Gap = 2, Columns = 10, LabelH = 14;
constexpr std::uint32_t Gutter = 0x201820, OffScreen = 0x504850;

class ContactSheet {
public:
    ContactSheet() : width_(Gap + Columns * (CellW + Gap)) {}

    void section(const std::string& label, const fw::Font& font) {
        fw::cls(0);
        fw::text(2, 2, label, ColorPalette::DaysLvFg, font);
        std::vector<std::uint32_t> rgb(ScreenW * ScreenH);
        fw::screen_to_rgb(rgb.data());
        const int y0 = _new_row(LabelH);
        for (int y = 0; y < LabelH; ++y)
            for (int x = 0; x < std::min(ScreenW, width_); ++x)
                pixels_[(y0 + y) * width_ + x] =
                    rgb[y * ScreenW + x] ? rgb[y * ScreenW + x] : Gutter;
        column_ = Columns;
    }

    // Copies the frame on screen around the cat's spot into the next cell.
    void add(const Vec2& cat) {
        if (column_ == Columns) {
            row_y_ = _new_row(CellH + Gap) + Gap;
            column_ = 0;
        }
        std::vector<std::uint32_t> rgb(ScreenW * ScreenH);
        fw::screen_to_rgb(rgb.data());
        const int sx = fw::snap(cat.x) - CellW / 2, sy = fw::snap(cat.y) - 64 + 24;
        const int x0 = Gap + column_ * (CellW + Gap);
        for (int y = 0; y < CellH; ++y)
            for (int x = 0; x < CellW; ++x) {
                const int u = sx + x, v = sy + y;
                const bool inside = u >= 0 && v >= 0 && u < ScreenW && v < ScreenH;
                pixels_[(row_y_ + y) * width_ + x0 + x] = inside ? rgb[v * ScreenW + u] : OffScreen;
            }
        ++column_;
    }

    void write(const std::string& path) const {
        std::vector<unsigned char> bytes;
        for (const std::uint32_t c : pixels_)
            for (int shift : {16, 8, 0}) bytes.push_back(static_cast<unsigned char>(c >> shift));
        const int height = static_cast<int>(pixels_.size()) / width_;
        ASSERT_TRUE(stbi_write_png(path.c_str(), width_, height, 3, bytes.data(), width_ * 3));
    }

private:
    int _new_row(int h) {
        const int y = static_cast<int>(pixels_.size()) / width_;
        pixels_.resize(pixels_.size() + static_cast<std::size_t>(h) * width_, Gutter);
        return y;
    }

    int width_;
    std::vector<std::uint32_t> pixels_;
    int column_ = Columns;
    int row_y_ = 0;
};

// What changes the picture of a resting cat: its cell, its pose, the blink.
struct Look {
    std::optional<int> cell, pose;
    bool blink;
    bool operator==(const Look& o) const {
        return cell == o.cell && pose == o.pose && blink == o.blink;
    }
};

TEST(CatInRoom, ContactSheet) {
    if (!updating())
        GTEST_SKIP() << "draws docs/cat-contact-sheet.png with PURRHOLM_UPDATE_GOLDENS=1";
    CatInRoom scene;
    CatBody& cat = scene.app->cat_body;
    const fw::Font& font = scene.app->item_pile.font;
    ContactSheet sheet;
    const auto shoot = [&] {
        scene.app->show();
        sheet.add(cat.location);
    };

    // Each rest shows every picture it has once; the sway shows a frame every 19 tics.
    const struct {
        const char* name;
        StateKind kind;
        int looks;
        int every;
    } rests[] = {
        {"at the desk: idle, pump-up, blink", StateKind::Idle, 4, 0},
        {"at the caldron: stirring", StateKind::Synthesizing, 4, 0},
        {"on the sofa: sleeping", StateKind::Sleeping, 3, 0},
        {"on the sofa's arm: reading, turning a page", StateKind::Reading, 2, 0},
        {"at the broom: sweeping while swaying", StateKind::Cleaning, 10, 19},
    };
    for (const auto& rest : rests) {
        sheet.section(rest.name, font);
        scene.put_at(rest.kind);
        std::vector<Look> seen;
        for (int i = 0; i < 400 && static_cast<int>(seen.size()) < rest.looks; ++i) {
            scene.step(rest.kind, i == 0);
            const Look look{cat.sprite_index, cat.sprite_index_sleep_read, cat.blink_shown()};
            const bool take = rest.every ? i % rest.every == 0
                                         : std::find(seen.begin(), seen.end(), look) == seen.end();
            if (!take) continue;
            seen.push_back(look);
            shoot();
        }
    }

    const Walk walks[] = {
        {"desk to sofa", StateKind::Idle, StateKind::Sleeping},
        {"sofa to desk", StateKind::Sleeping, StateKind::Idle},
        {"desk to bookshelf", StateKind::Idle, StateKind::Reading},
        {"bookshelf to caldron", StateKind::Reading, StateKind::Synthesizing},
        {"caldron to broom", StateKind::Synthesizing, StateKind::Cleaning},
        {"broom to desk", StateKind::Cleaning, StateKind::Idle},
    };
    for (const Walk& walk : walks) {
        sheet.section(std::string("walking ") + walk.name + " (every 4th frame)", font);
        int n = 0;
        scene.walk(walk, [&] {
            if (n++ % 4 == 0 || !scene.walking()) shoot();
        });
    }
    sheet.write("docs/cat-contact-sheet.png");
}

}  // namespace cat_in_room_test
