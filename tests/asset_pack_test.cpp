// The asset pack: a start from it must draw exactly what a start from the files draws, anything
// it does not hold for the file and palette at hand is decoded as before, and a damaged pack is
// refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <vector>

#include "platform/framework/asset_pack.h"
#include "platform/framework/png_reader.h"
#include "platform/support/png_writer.h"
#include "support/framework_fixture.h"
#include "support/game_harness.h"
#include "support/log_capture.h"

namespace asset_pack_test {

using fw::AssetPack;

std::vector<std::uint32_t> screen_rgb() {
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(fw::screen().width()) * fw::screen().height());
    fw::screen_to_rgb(rgb.data());
    return rgb;
}

// The title card (frame 1) and the room with the cat, clock and gauges (frame 240).
struct StartPictures {
    std::vector<fw::Color> palette;
    std::vector<std::uint32_t> title, room;
};

StartPictures run_start(game_test::GameHarness& game) {
    StartPictures shown;
    game.start();
    shown.palette = fw::palette();
    game.frame();
    shown.title = screen_rgb();
    game.frames(239);
    shown.room = screen_rgb();
    return shown;
}

TEST(AssetPackStartTest, AStartFromThePackDrawsWhatAStartFromTheFilesDraws) {
    LogCapture quiet;
    std::string pack;
    StartPictures from_files;
    {
        game_test::GameHarness game;
        AssetPack::active().start_recording();
        from_files = run_start(game);
        pack = AssetPack::active().encode();
    }
    game_test::GameHarness game;
    ASSERT_TRUE(AssetPack::active().decode(pack));
    const StartPictures from_pack = run_start(game);
    EXPECT_EQ(AssetPack::active().misses(), 0) << quiet.text();
    EXPECT_EQ(from_pack.palette, from_files.palette);
    EXPECT_EQ(from_pack.title, from_files.title);
    EXPECT_EQ(from_pack.room, from_files.room);
}

class AssetPackTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        png = scratch() + "/picture.png";
        bdf = scratch() + "/font.bdf";
        copy("images/item.png", png);
        copy("fonts/VictoriaBold-8.bdf", bdf);
    }

    static void copy(const std::string& from, const std::string& to) {
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    }

    static std::vector<fw::Index> loaded(const std::string& path) {
        fw::Image image(48, 48);
        image.load(0, 0, path);
        return image.pixels();
    }

    // A pack of the picture, its colours and the font as they are now.
    std::string record() {
        AssetPack& pack = AssetPack::active();
        pack.clear();
        pack.start_recording();
        loaded(png);
        fw::distinct_rgba(png, 64);
        fw::Font::load(bdf);
        std::string bytes = pack.encode();
        pack.clear();
        fw::forget_scanned_pngs();  // the colour scan keeps its picture for a load to come
        return bytes;
    }

    std::string png, bdf;
    LogCapture log;
};

TEST_F(AssetPackTest, ThePackServesThePictureColoursAndFontItWasMadeFrom) {
    const std::vector<fw::Index> decoded = loaded(png);
    const auto colors = fw::distinct_rgba(png, 64);
    const fw::Font font = fw::Font::load(bdf);
    ASSERT_TRUE(AssetPack::active().decode(record()));

    EXPECT_EQ(loaded(png), decoded);
    EXPECT_EQ(fw::distinct_rgba(png, 64), colors);
    ASSERT_TRUE(colors && colors->size() > 1);
    EXPECT_EQ(fw::distinct_rgba(png, colors->size() - 1), std::nullopt) << "the limit still holds";
    const fw::Font served = fw::Font::load(bdf);
    EXPECT_EQ(served.ascent(), font.ascent());
    EXPECT_EQ(served.line_height(), font.line_height());
    for (std::uint32_t code = 0; code < 256; ++code) {
        const fw::Font::Glyph* want = font.glyph(code);
        const fw::Font::Glyph* got = served.glyph(code);
        ASSERT_EQ(got == nullptr, want == nullptr) << code;
        if (!want) continue;
        EXPECT_EQ(got->rows, want->rows) << code;
        EXPECT_EQ(std::tie(got->width, got->height, got->x_offset, got->y_offset, got->advance),
                  std::tie(want->width, want->height, want->x_offset, want->y_offset, want->advance))
            << code;
    }
    EXPECT_EQ(AssetPack::active().misses(), 0);
}

TEST_F(AssetPackTest, AChangedFileOrPaletteIsDecodedAsWithoutThePack) {
    const struct {
        const char* change;
        std::function<void(const std::string& png)> apply;
    } cases[] = {
        {"other bytes at the same path", [](const std::string& path) { copy("images/state.png", path); }},
        {"another palette", [](const std::string&) {
             std::vector<fw::Color> colors = fw::default_palette();
             colors[5] = 0x123456;
             fw::set_palette(colors);
         }},
    };
    for (const auto& c : cases) {
        fw::set_palette(fw::default_palette());
        copy("images/item.png", png);
        const std::string pack = record();
        c.apply(png);
        const std::vector<fw::Index> decoded = loaded(png);
        ASSERT_TRUE(AssetPack::active().decode(pack));
        EXPECT_EQ(loaded(png), decoded) << c.change;
        EXPECT_EQ(AssetPack::active().misses(), 1) << c.change;
        EXPECT_NE(log.text().find(png + " is not in it"), std::string::npos) << c.change;
    }
}

TEST_F(AssetPackTest, ADamagedPackIsRefusedWhole) {
    const std::string whole = record();
    AssetPack& pack = AssetPack::active();
    ASSERT_TRUE(pack.decode(whole));
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(pack.decode(whole.substr(0, size))) << "cut at " << size;
        EXPECT_FALSE(pack.in_use()) << "cut at " << size;
    }
    std::string other_version = whole;
    other_version[8] = 2;
    std::string trailing = whole + '\0';
    std::string wrong_magic = whole;
    wrong_magic[0] = 'X';
    for (const std::string& damaged : {other_version, trailing, wrong_magic}) {
        EXPECT_FALSE(pack.decode(damaged));
        EXPECT_FALSE(pack.in_use());
    }
    // Whole, but with runs that do not fill the picture it names: that picture is decoded.
    const std::vector<fw::Index> decoded = loaded(png);
    std::string short_runs = whole;
    const std::size_t width_at = 8 + 1 + 1 + 1 + png.size() + 16;  // magic, version, counts, path, hashes
    ASSERT_EQ(short_runs[width_at], 48 * 2) << "the width, as a zigzag number";
    short_runs[width_at] = 47 * 2;
    ASSERT_TRUE(pack.decode(short_runs));
    EXPECT_EQ(loaded(png), decoded);
    EXPECT_EQ(pack.misses(), 1);
    EXPECT_NE(log.text().find("the runs of " + png + " are damaged"), std::string::npos);
    EXPECT_EQ(log.text().find(png + " is not in it"), std::string::npos) << "one line for one fault";
}

TEST_F(AssetPackTest, APackFileIsReadWholeOrNotAtAll) {
    const std::string body = record();
    const auto packed = fw::PngWriter::zlib({body.begin(), body.end()});
    const std::string good = scratch() + "/assets.pack";
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()),
                                                static_cast<std::streamsize>(packed.size()));
    std::string problem;
    ASSERT_TRUE(AssetPack::active().open(good, problem)) << problem;
    loaded(png);
    EXPECT_EQ(AssetPack::active().misses(), 0);

    const std::string not_zlib = scratch() + "/not_zlib.pack";
    std::ofstream(not_zlib) << "PURRPACK";
    for (const std::string& path : {scratch() + "/missing.pack", not_zlib, scratch()}) {
        std::string why;
        EXPECT_FALSE(AssetPack::active().open(path, why)) << path;
        EXPECT_NE(why.find(path), std::string::npos) << why;
        EXPECT_FALSE(AssetPack::active().in_use()) << path;
    }
}

}  // namespace asset_pack_test
