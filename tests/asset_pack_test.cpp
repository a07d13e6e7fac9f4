// The asset pack: the pack as shipped holds exactly what decoding each file gives, a start from
// it draws what a start from the files draws, a changed file is decoded as before, and a
// damaged pack is refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>
#include <vector>

#include "platform/framework/asset_file.h"
#include "platform/framework/asset_pack.h"
#include "platform/framework/bdf_reader.h"
#include "platform/framework/png_reader.h"
#include "platform/support/png_writer.h"
#include "support/framework_fixture.h"
#include "support/game_harness.h"
#include "support/log_capture.h"

namespace asset_pack_test {

namespace fs = std::filesystem;
using fw::AssetPack;

// The size passed is 64 << 20, or 67,108,864 bytes. The path may be relative, in which case the
// working folder decides which file is read.
std::string file_bytes(const std::string& path) {
    return fw::read_asset_file(path, "asset", std::size_t{64} << 20);
}

// Every image and font the game ships, as the game opens them: images/<name>.png, fonts/...
std::vector<std::string> shipped_assets() {
    std::vector<std::string> paths;
    for (const char* folder : {"images", "fonts"}) {
        // The listing comes from the source folder, but the paths returned are relative, such as
        // images/item.png. Tests that open them need a working folder with the same layout.
        for (const auto& entry : fs::directory_iterator(fs::path(PURRHOLM_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            const std::string path = std::string(folder) + "/" + entry.path().filename().string();
            // Not read at a start: the notices read it when one needs it.
            if (path == App::NoticeFallbackFontFile) continue;
            if (ext == ".png" || ext == ".bdf") paths.push_back(path);
        }
    }
    // A directory iterator gives no fixed order; sorting keeps the order of the parameterised
    // tests the same on each machine.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The picture as a start expands it, each pixel given back its colour.
fw::RgbaPicture rgba_of(const fw::PackedPicture& packed) {
    // The table maps each colour number to itself, so for three colours it is {0, 1, 2}. expand
    // then returns plain colour numbers, which index packed.colors directly and bypass the screen
    // palette.
    std::vector<fw::Index> place(packed.colors.size());
    std::iota(place.begin(), place.end(), fw::Index{0});
    fw::RgbaPicture picture{packed.width, packed.height, {}};
    for (const fw::Index i : packed.expand(place)) picture.pixels.push_back(packed.colors[i]);
    return picture;
}

// Where two pictures first differ, or "" when they are the same.
std::string first_difference(const fw::RgbaPicture& got, const fw::RgbaPicture& want) {
    std::ostringstream out;
    // The sizes must be compared first, because the loop below uses the wanted picture's length to
    // index both pictures.
    if (got.width != want.width || got.height != want.height) {
        out << got.width << "x" << got.height << " where the file is " << want.width << "x" << want.height;
        return out.str();
    }
    for (std::size_t i = 0; i < want.pixels.size(); ++i) {
        if (got.pixels[i] == want.pixels[i]) continue;
        // The position comes from the flat index: in a picture 48 wide, index 100 is column 100 %
        // 48 = 4 in row 100 / 48 = 2.
        out << std::hex << "pixel (" << std::dec << i % want.width << ", " << i / want.width << ") is 0x"
            << std::hex << got.pixels[i] << " where the file has 0x" << want.pixels[i];
        return out.str();
    }
    return "";
}

std::string first_difference(const fw::BdfFont& got, const fw::BdfFont& want) {
    std::ostringstream out;
    if (std::tie(got.ascent, got.line_height, got.default_advance) !=
        std::tie(want.ascent, want.line_height, want.default_advance)) {
        return "the font's metrics differ";
    }
    // With equal counts, finding each wanted glyph below also proves that the packed font has no
    // extra ones.
    if (got.glyphs.size() != want.glyphs.size()) return "another number of glyphs";
    for (const auto& [code, glyph] : want.glyphs) {
        const auto found = got.glyphs.find(code);
        if (found == got.glyphs.end()) return "no glyph " + std::to_string(code);
        const fw::Font::Glyph& g = found->second;
        if (std::tie(g.width, g.height, g.x_offset, g.y_offset, g.advance) !=
            std::tie(glyph.width, glyph.height, glyph.x_offset, glyph.y_offset, glyph.advance)) {
            return "glyph " + std::to_string(code) + ": its box differs";
        }
        // The boxes were compared first, so both glyphs have the same height by the time their
        // rows are compared.
        for (std::size_t row = 0; row < glyph.rows.size(); ++row) {
            if (g.rows[row] != glyph.rows[row]) return "glyph " + std::to_string(code) + ": row " + std::to_string(row) + " differs";
        }
    }
    return "";
}

// The parameter is the relative path of one shipped asset, so a failure names the file concerned
// and the other files are still checked.
class ShippedPackTest : public FrameworkTest, public ::testing::WithParamInterface<std::string> {};

// A pack entry that differs from its file by one pixel or one glyph row would draw that
// difference at every start: each entry is compared with its file whole.
TEST_P(ShippedPackTest, HoldsExactlyWhatTheFileDecodesTo) {
    const std::string path = GetParam();
    AssetPack pack;
    std::string problem;
    ASSERT_TRUE(pack.open(PURRHOLM_SHIPPED_ASSET_PACK, problem)) << problem;
    const std::string bytes = file_bytes(path);
    // rfind with position 0 can match only at the very start, so this asks whether the path begins
    // with "images/".
    if (path.rfind("images/", 0) == 0) {
        const fw::PackedPicture* packed = pack.picture(path);
        // This must end the test, because the pointer is dereferenced on the next line.
        ASSERT_NE(packed, nullptr) << "the shipped pack lacks " << path;
        EXPECT_EQ(first_difference(rgba_of(*packed), fw::decode_png(path, bytes)), "");
    } else {
        const fw::BdfFont* packed = pack.font(path);
        ASSERT_NE(packed, nullptr) << "the shipped pack lacks " << path;
        // read takes the bytes first and the path second, the reverse of decode_png. Both are
        // strings, so the compiler would not notice a swap.
        EXPECT_EQ(first_difference(*packed, fw::BdfReader::read(bytes, path)), "");
    }
}

// The list of files is built before the tests run, one test per file. gtest allows only letters,
// digits and underscores in these names, so VictoriaBold-8.bdf becomes VictoriaBold_8_bdf. Two
// files whose names differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Assets, ShippedPackTest, ::testing::ValuesIn(shipped_assets()),
                         [](const ::testing::TestParamInfo<std::string>& asset) {
                             std::string name = fs::path(asset.param).filename().string();
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(ShippedPack, HoldsEveryAssetTheGameShips) {
    AssetPack pack;
    std::string problem;
    ASSERT_TRUE(pack.open(PURRHOLM_SHIPPED_ASSET_PACK, problem)) << problem;
    for (const std::string& path : shipped_assets()) {
        const bool held = path.rfind("images/", 0) == 0 ? pack.picture(path) != nullptr
                                                        : pack.font(path) != nullptr;
        EXPECT_TRUE(held) << path;
    }
    // Without this count the loop above would pass on an empty list. The notice font is left out
    // by shipped_assets and is not among the three; a new asset means changing the number.
    EXPECT_EQ(shipped_assets().size(), 18u) << "15 pictures and 3 fonts";
    EXPECT_EQ(pack.misses(), 0);
}

std::vector<std::uint32_t> screen_rgb() {
    // One 32-bit value per pixel. The width is widened before the multiplication so that the
    // product is computed as std::size_t.
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(fw::screen().width()) * fw::screen().height());
    fw::screen_to_rgb(rgb.data());
    return rgb;
}

// The title card (frame 1) and the room with the cat, clock and gauges (frame 240).
struct StartPictures {
    std::vector<fw::Color> palette;
    std::vector<std::uint32_t> title, room;
    int misses = 0;
    bool from_pack = false;
};

// Runs one complete start and returns copies of what it showed. The harness is gone when the
// function returns, so a second call begins a new game in whatever working folder is then current.
StartPictures run_start() {
    StartPictures shown;
    game_test::GameHarness game;
    game.start();
    shown.palette = fw::palette();
    // Read before the lookup on the next line, so that this lookup cannot add to the number
    // reported.
    shown.misses = AssetPack::active().misses();
    shown.from_pack = AssetPack::active().picture("images/title.png") != nullptr;
    game.frame();
    shown.title = screen_rgb();
    // 1 + 239 = 240 frames. The title card covers frames 1 to 225, so by now the room is visible.
    game.frames(239);
    shown.room = screen_rgb();
    return shown;
}

// A folder laid out as an installed game: images/, fonts/ and the pack beside them.
class InstalledFolder {
public:
    explicit InstalledFolder(const std::string& folder) : before_(fs::current_path()) {
        // Without options, fs::copy on a folder takes the files directly inside it and leaves out
        // nested folders.
        for (const char* sub : {"images", "fonts"}) fs::copy(fs::path(PURRHOLM_SOURCE_DIR) / sub, fs::path(folder) / sub);
        fs::copy_file(PURRHOLM_SHIPPED_ASSET_PACK, fs::path(folder) / AssetPack::File);
        fs::current_path(folder);
    }
    // The working folder is shared by the whole process, so it goes back when the object leaves
    // its scope, also when a check ends the test early.
    ~InstalledFolder() { fs::current_path(before_); }

private:
    fs::path before_;
};

TEST_F(FrameworkTest, AStartFromTheShippedPackDrawsWhatAStartFromTheFilesDraws) {
    LogCapture quiet;
    const StartPictures from_files = run_start();  // the source folder has no pack
    // The order matters: the run from the files must come before this line, because from here on
    // the working folder holds a pack.
    InstalledFolder installed(scratch());
    const StartPictures from_pack = run_start();
    // These two checks give the comparison its meaning: if both runs had used the files, the
    // pictures would match without the pack being tested.
    EXPECT_FALSE(from_files.from_pack);
    EXPECT_TRUE(from_pack.from_pack);
    EXPECT_EQ(from_pack.misses, 0) << quiet.text();
    EXPECT_EQ(quiet.text().find("asset pack"), std::string::npos) << quiet.text();
    EXPECT_EQ(from_pack.palette, from_files.palette);
    EXPECT_EQ(from_pack.title, from_files.title);
    EXPECT_EQ(from_pack.room, from_files.room);
}

class AssetPackTest : public FrameworkTest {
protected:
    void SetUp() override {
        // The base class goes first, because scratch() is used right after it.
        FrameworkTest::SetUp();
        png = scratch() + "/picture.png";
        bdf = scratch() + "/font.bdf";
        fs::copy_file("images/item.png", png);
        fs::copy_file("fonts/VictoriaBold-8.bdf", bdf);
    }

    static std::vector<fw::Index> loaded(const std::string& path) {
        fw::Image image(48, 48);
        image.load(0, 0, path);
        return image.pixels();
    }

    // A pack of the picture and the font as they are now.
    std::string pack_of_files() const {
        // Entries are added under the bytes of the file, not under its path. A file whose bytes
        // change afterwards is therefore no longer found in the pack, even at the same path.
        AssetPack pack;
        const std::string picture = file_bytes(png), font = file_bytes(bdf);
        pack.add(picture, fw::PackedPicture(fw::decode_png(png, picture)));
        pack.add(font, fw::BdfReader::read(font, bdf));
        return pack.encode();
    }

    std::string png, bdf;
    LogCapture log;
};

TEST_F(AssetPackTest, ThePackServesThePictureColoursAndFontItWasMadeFrom) {
    // The expected pixels are taken before a pack is in use, so they come from decoding the file.
    const std::vector<fw::Index> decoded = loaded(png);
    const auto colors = fw::distinct_rgba(png, 64);
    // Drops what the loads above scanned, so that the ones below have to turn to the pack.
    fw::forget_scanned_pngs();
    ASSERT_TRUE(AssetPack::active().decode(pack_of_files()));
    EXPECT_EQ(loaded(png), decoded);
    EXPECT_EQ(fw::distinct_rgba(png, 64), colors);
    // At least two colours are needed, so that the limit used next, one below the real count, is
    // still above zero.
    ASSERT_TRUE(colors && colors->size() > 1);
    EXPECT_EQ(fw::distinct_rgba(png, colors->size() - 1), std::nullopt) << "the limit still holds";
    const fw::Font served = fw::Font::load(bdf);
    ASSERT_NE(served.glyph('A'), nullptr);
    EXPECT_EQ(served.glyph('A')->rows, fw::Font::parse(file_bytes(bdf), bdf).glyph('A')->rows);
    EXPECT_EQ(AssetPack::active().misses(), 0) << log.text();
}

// A packed picture lands where it is loaded, as the file does, and the blocks that write its
// runs never pass its end, even where the last run is shorter than a block.
TEST_F(AssetPackTest, APackedPictureLandsInPlaceAndNeverPastItsEnd) {
    // The target is wider than the picture, which ends at column 7 + 48 = 55 of 60. Comparing the
    // whole image also checks that the border stays untouched.
    const auto loaded_at_an_offset = [this] {
        fw::Image image(60, 50);
        image.load(7, 3, png);
        return image.pixels();
    };
    const std::vector<fw::Index> from_file = loaded_at_an_offset();
    fw::forget_scanned_pngs();
    ASSERT_TRUE(AssetPack::active().decode(pack_of_files()));
    EXPECT_EQ(loaded_at_an_offset(), from_file);
    EXPECT_EQ(AssetPack::active().misses(), 0) << log.text();

    fw::PackedPicture strip;
    strip.width = 20;
    strip.height = 1;
    strip.colors = {0xFF0000FFu, 0x00FF00FFu};
    // The numbers come in pairs: a colour number, then the run length less one. So 0, 2 is three
    // pixels and 1, 16 is seventeen, and 3 + 17 = 20 fills the 20 by 1 strip exactly.
    strip.runs = {0, 2, 1, 16};  // 3 of the first colour, then 17 of the second
    ASSERT_TRUE(strip.whole());
    // One place more than the picture has, filled with 9. If the last run wrote too far, this
    // value would change.
    std::vector<fw::Index> out(strip.width + 1, 9);
    // Colour 0 is written as 4 and colour 1 as 5, so the expected output is three 4s, seventeen 5s
    // and the untouched 9.
    strip.expand({4, 5}, out.data());
    std::vector<fw::Index> want(3, 4);
    want.resize(20, 5);
    want.push_back(9);
    EXPECT_EQ(out, want) << "the place after the picture is not the picture's";
}

TEST_F(AssetPackTest, AChangedFileOrPaletteIsDecodedAsWithoutThePack) {
    const struct {
        const char* change;
        std::function<void(const std::string& png, const std::string& bdf)> apply;
        // How many of the two files the pack cannot serve. Changing one file gives 1 because the
        // other is still found; a new palette changes neither file and gives 0.
        int misses;
    } cases[] = {
        {"other bytes at the picture's path",
         [](const std::string& path, const std::string&) { fs::copy_file("images/state.png", path, fs::copy_options::overwrite_existing); }, 1},
        {"one glyph row changed in the font",
         [](const std::string&, const std::string& path) {
             std::string text = file_bytes(path);
             // Finds glyph 65, the letter A, which is the one compared below. BITMAP and its line
             // break are 7 characters, so row is the first hex digit of the bitmap.
             const std::size_t row = text.find("BITMAP\n", text.find("ENCODING 65\n")) + 7;
             // The digit changes whatever it was before, and the result is still a valid hex
             // digit, so the font still parses and only its drawing differs.
             text[row] = text[row] == 'F' ? '0' : 'F';
             std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
         }, 1},
        // The pack holds the picture's own colours, matched at load to whatever palette is in use.
        {"another palette",
         [](const std::string&, const std::string&) {
             std::vector<fw::Color> colors = fw::default_palette();
             colors[5] = 0x123456;
             colors.push_back(0xFFFFFF);
             fw::set_palette(colors);
         }, 0},
    };
    for (const auto& c : cases) {
        // Each case starts afresh: the palette set by another case is undone and both files are
        // copied again before the new pack is made.
        fw::reset();
        fs::copy_file("images/item.png", png, fs::copy_options::overwrite_existing);
        fs::copy_file("fonts/VictoriaBold-8.bdf", bdf, fs::copy_options::overwrite_existing);
        // The pack has to be made before the change is applied, or it would already hold the
        // changed file.
        const std::string pack = pack_of_files();
        c.apply(png, bdf);
        const std::vector<fw::Index> decoded = loaded(png);
        // parse works on the bytes given to it, so it provides the expected glyph without asking
        // the pack; load below does ask it.
        const fw::Font parsed = fw::Font::parse(file_bytes(bdf), bdf);
        fw::forget_scanned_pngs();
        ASSERT_TRUE(AssetPack::active().decode(pack));
        EXPECT_EQ(loaded(png), decoded) << c.change;
        EXPECT_EQ(fw::Font::load(bdf).glyph('A')->rows, parsed.glyph('A')->rows) << c.change;
        EXPECT_EQ(AssetPack::active().misses(), c.misses) << c.change;
        EXPECT_EQ(log.text().find(" is not in it") != std::string::npos, c.misses > 0) << c.change << log.text();
        // The log is shared by the cases, so a message left from this one would make the next
        // check wrong.
        log.clear();
    }
}

TEST_F(AssetPackTest, ADamagedPackIsRefusedWhole) {
    const std::string whole = pack_of_files();
    AssetPack pack;
    // The pack is filled first on purpose: the first failed decode below must also drop these
    // entries, not just refuse the new bytes.
    ASSERT_TRUE(pack.decode(whole));
    // Cuts the pack at each length from 0 to one byte short, so the end falls inside each field in
    // turn.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        ASSERT_FALSE(pack.decode(whole.substr(0, size))) << "cut at " << size;
        ASSERT_EQ(pack.picture(png), nullptr) << "cut at " << size;
    }
    std::string other_version = whole;
    // The first 8 bytes are the magic, so index 8 is the first byte of the version.
    other_version[8] = 3;
    std::string wrong_magic = whole;
    wrong_magic[0] = 'X';
    // The first picture's width, one less: its runs then cover more than the picture.
    std::string short_width = whole;
    // The sum is 32, the offset of the first width. The check below confirms that the byte there
    // is 48 before it is altered, so a change to the layout shows up here and not as a misleading
    // refusal.
    const std::size_t width_at = 8 + 4 + 4 + 16;  // magic, version, count, hash and size
    ASSERT_EQ(static_cast<unsigned char>(short_width[width_at]), 48);
    short_width[width_at] = 47;
    // The second entry has one extra zero byte at the end. It is added as a character, because a
    // string literal "\0" would count as empty and add nothing.
    for (const std::string& damaged : {other_version, whole + '\0', wrong_magic, short_width}) {
        EXPECT_FALSE(pack.decode(damaged));
        EXPECT_EQ(pack.picture(png), nullptr);
        EXPECT_EQ(pack.misses(), 0) << "an empty pack is not asked";
    }
}

TEST_F(AssetPackTest, APackFileIsReadWholeOrNotAtAll) {
    const std::string good = scratch() + "/assets.pack";
    const std::string body = pack_of_files();
    // A pack file is the encoded pack compressed with zlib, so open takes this form while decode
    // takes the plain body.
    const auto packed = fw::PngWriter::zlib({body.begin(), body.end()});
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(packed.data()),
                                                static_cast<std::streamsize>(packed.size()));
    std::string problem;
    ASSERT_TRUE(AssetPack::active().open(good, problem)) << problem;
    loaded(png);
    EXPECT_EQ(AssetPack::active().misses(), 0);

    std::string why;
    // A missing file counts as success and leaves the message empty, unlike a file that is there
    // but cannot be used.
    EXPECT_TRUE(AssetPack::active().open(scratch() + "/missing.pack", why)) << "no pack: the files are decoded";
    EXPECT_EQ(why, "");
    const std::string not_zlib = scratch() + "/not_zlib.pack";
    std::ofstream(not_zlib) << "PURRPACK";
    const std::string not_a_pack = scratch() + "/not_a_pack.pack";
    // Valid zlib data whose content is only four bytes, so it gets through decompression and must
    // be refused by the decoding step.
    const auto zlib_of_text = fw::PngWriter::zlib({'P', 'U', 'R', 'R'});
    std::ofstream(not_a_pack, std::ios::binary).write(reinterpret_cast<const char*>(zlib_of_text.data()),
                                                      static_cast<std::streamsize>(zlib_of_text.size()));
    // Three different failures: data that is not zlib, zlib data that is not a pack, and a folder
    // in place of a file.
    for (const std::string& path : {not_zlib, not_a_pack, scratch()}) {
        EXPECT_FALSE(AssetPack::active().open(path, why)) << path;
        EXPECT_NE(why.find(path), std::string::npos) << why;
        // After a refused pack the picture still loads from its file, and no miss is counted
        // because the pack is left empty.
        loaded(png);
        EXPECT_EQ(AssetPack::active().misses(), 0) << path;
    }
}

}  // namespace asset_pack_test
