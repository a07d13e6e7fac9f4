/*
 * Checks the names screenshots get, the PNG files written for them and the errors raised when no
 * file can be made. Generated pictures are encoded or saved, read back with the PNG reader and
 * compared pixel by pixel with their source. The fixture supplies the generated pictures, the
 * comparison and numbered files in its scratch folder.
 */
#include "platform/support/screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/framework/png_reader.h"
#include "platform/support/png_writer.h"
#include "support/framework_fixture.h"

namespace screenshot_test {

using fw::Screenshot;

// std::tm counts years from 1900 and months from 0, so December is stored as 11. The weekday and
// the day of the year stay 0, so the result suits formatting of the date and time fields only.
std::tm moment(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(ScreenshotName, DateAndTimeThenACountWithinTheSameSecond) {
    const std::tm t = moment(2026, 12, 14, 10, 41, 7);
    // A count of 1 leaves no trace in the name; the suffix starts with the second picture of the
    // same second.
    EXPECT_EQ(Screenshot::file_name("Fernwhistle", t, 1), "Fernwhistle 2026-12-14 10-41-07.png");
    EXPECT_EQ(Screenshot::file_name("Fernwhistle", t, 2), "Fernwhistle 2026-12-14 10-41-07-2.png");
    EXPECT_EQ(Screenshot::file_name("Fernwhistle", t, 13),
              "Fernwhistle 2026-12-14 10-41-07-13.png");
    EXPECT_EQ(Screenshot::file_name("Fernwhistle", moment(2027, 1, 2, 3, 4, 5), 1),
              "Fernwhistle 2027-01-02 03-04-05.png");
}

// Round trips through the same reader the game loads its images with.
class PictureFiles : public FrameworkTest {
  protected:
    // The number of colours is an upper limit: 7x5 pixels hold at most 35 of the 256 asked for.
    // Values can exceed 24 bits, as 255 * 0x010307 does, but the factor is odd, so different
    // indexes below 2^24 still differ in their low 24 bits.
    static std::vector<std::uint32_t> checker(int width, int height, int colors) {
        std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width) * height);
        for (std::size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = static_cast<std::uint32_t>((i * 2654435761u) % colors) * 0x010307u;
        return rgb;
    }

    // Every output pixel is the source pixel its block of scale x scale came from.
    static void expect_crisp(const std::vector<std::uint32_t>& source, int width, int height,
                             int scale, const fw::RgbaPicture& picture) {
        // A wrong size ends the comparison here, because the loops below would otherwise index
        // past the end of the source.
        ASSERT_EQ(picture.width, width * scale);
        ASSERT_EQ(picture.height, height * scale);
        // Mismatches are counted and reported once, or a broken picture would print a failure for
        // each pixel. At scale 4 and width 320, output pixel (22, 43) is compared with source
        // pixel (5, 10).
        int wrong = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                wrong += fw::rgba_to_rgb(picture.pixels[y * picture.width + x]) !=
                         (source[(y / scale) * width + x / scale] & 0xFFFFFF);
        EXPECT_EQ(wrong, 0);
    }

    std::string write_png(const std::vector<unsigned char>& bytes) {
        const std::string path = scratch() + "/p" + std::to_string(++count_) + ".png";
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the path goes to a reader. Binary mode keeps Windows from changing
        // newline bytes.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return path;
    }

  private:
    int count_ = 0;
};

TEST_F(PictureFiles, EncodedPicturesReadBackPixelForPixel) {
    struct Case {
        int width, height, colors, scale;
    };
    // Up to 256 colours the file is indexed; beyond, RGB.
    for (const Case c : {Case{320, 240, 60, 4}, Case{7, 5, 256, 3}, Case{40, 30, 257, 2},
                         Case{64, 64, 4000, 1}, Case{1, 1, 1, 4}}) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " " << c.colors << " colours at " << c.scale);
        const auto source = checker(c.width, c.height, c.colors);
        const auto png = fw::PngWriter::encode(source.data(), c.width, c.height, c.scale);
        // Byte 25 follows the 8-byte signature, the chunk's length and type (8), width and height
        // (8) and the bit depth (1). Type 3 is indexed colour, type 2 is RGB.
        EXPECT_EQ(png[25], c.colors <= 256 ? 3 : 2);  // IHDR colour type
        expect_crisp(source, c.width, c.height, c.scale, fw::read_png_rgba(write_png(png)));
    }
}

TEST_F(PictureFiles, ScreenshotsGoIntoANewFolderUnderNamesThatNeverCollide) {
    const auto frame = checker(320, 240, 70);
    const std::string folder = scratch() + "/Pictures/Purrholm";
    // One fixed time for all three pictures forces the same second, so only the count can keep the
    // names apart. The expected names use the local time of the machine, whatever its time zone.
    const std::time_t when = 1797331267;
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(Screenshot::save(frame.data(), 320, 240, folder, "Fernwhistle", when));
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    EXPECT_EQ(paths[0],
              folder + Screenshot::PathSeparator + Screenshot::file_name("Fernwhistle", local, 1));
    EXPECT_EQ(paths[1],
              folder + Screenshot::PathSeparator + Screenshot::file_name("Fernwhistle", local, 2));
    EXPECT_EQ(paths[2],
              folder + Screenshot::PathSeparator + Screenshot::file_name("Fernwhistle", local, 3));
    for (const std::string& path : paths) expect_crisp(frame, 320, 240, 4, fw::read_png_rgba(path));
}

// A clock set before 1970 is no reason to lose the picture: Windows cannot convert such a time
// to a local date at all.
TEST_F(PictureFiles, AScreenshotOfAClockBefore1970IsSavedAllTheSame) {
    const auto frame = checker(8, 8, 5);
    const std::string path = Screenshot::save(frame.data(), 8, 8, scratch(), "Fernwhistle", -86400);
    expect_crisp(frame, 8, 8, Screenshot::Scale, fw::read_png_rgba(path));
}

#ifdef _WIN32
constexpr const char* NoFolderReason = "no pictures folder";  // the shell names none
#else
constexpr const char* NoFolderReason = "no home folder";
#endif

TEST_F(PictureFiles, AScreenshotThatCannotBeWrittenSaysWhy) {
    const auto frame = checker(4, 4, 2);
    const std::string blocked = scratch() + "/file";
    // The file is closed again at the end of this statement and then stands where a folder would
    // have to be made.
    std::ofstream(blocked) << "not a folder";
    struct Case {
        std::string folder;
        const char* reason;
    };
    for (const Case& c : {Case{blocked, "cannot make"}, Case{blocked + "/Purrholm", "cannot make"},
                          Case{"", NoFolderReason}}) {
        SCOPED_TRACE(c.folder);
        try {
            Screenshot::save(frame.data(), 4, 4, c.folder, "Fernwhistle", 0);
            // Without this line a save that raised no error would pass the test. The failure is
            // recorded, not thrown, so the catch below does not see it.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace screenshot_test
