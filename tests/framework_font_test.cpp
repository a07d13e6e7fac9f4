/*
 * Parses a small BDF font held in a string, draws with it and compares exact pixels, then damages
 * the same text in one place at a time to see the parser refuse it. The font's glyphs are shaped
 * so that each rule shows up in a few pixels: offsets, descenders, padded rows and a glyph with no
 * code. Drawing tests clear the screen to 0 first, since drawn_count() is used as the number of
 * inked pixels. The failure tests depend on the exact wording of the font text, so an edit to it
 * can change what they break.
 */
#include <fstream>

#include "support/framework_fixture.h"

namespace framework_font_test {

const std::string TinyFont = R"(STARTFONT 2.1
FONT -test-tiny
SIZE 8 75 75
FONTBOUNDINGBOX 6 8 0 -2
STARTPROPERTIES 2
FONT_ASCENT 7
FONT_DESCENT 2
ENDPROPERTIES
CHARS 3
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 5 0
BBX 3 3 1 0
BITMAP
40
A0
E0
ENDCHAR
STARTCHAR g
ENCODING 103
DWIDTH 4 0
BBX 2 2 0 -2
BITMAP
C0
40
ENDCHAR
STARTCHAR wide
ENCODING 87
DWIDTH 13 0
BBX 12 1 0 0
BITMAP
F0F0FF
ENDCHAR
STARTCHAR unencoded
ENCODING -1
DWIDTH 4 0
BBX 1 1 0 0
BITMAP
80
ENDCHAR
ENDFONT
)";

// Replaces the first occurrence only, so a pattern that appears more than once changes just the
// earliest glyph that has it. A pattern that is not found fails the test, because the unchanged
// font would otherwise pass for a damaged one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

using FontTest = FrameworkTest;

TEST_F(FontTest, ParsesMetricsAndGlyphs) {
    const fw::Font font = fw::Font::parse(TinyFont, "tiny.bdf");
    EXPECT_EQ(font.ascent(), 7);
    // Ascent 7 plus descent 2.
    EXPECT_EQ(font.line_height(), 9);
    const fw::Font::Glyph* a = font.glyph('A');
    // Stops the test here, since the lines below dereference the pointer; glyph() returns null for
    // a character the font lacks.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->advance, 5);
    EXPECT_EQ(a->x_offset, 1);
    // Rows are left-aligned in 32 bits, with the leftmost pixel in the top bit: hex 40 is 010 in
    // three pixels and becomes 0x40000000.
    EXPECT_EQ(a->rows, (std::vector<std::uint32_t>{0x40000000, 0xA0000000, 0xE0000000}));
    // Twelve pixels from a row of six hex digits: the padding is ignored.
    EXPECT_EQ(font.glyph('W')->rows, (std::vector<std::uint32_t>{0xF0F00000}));
    EXPECT_EQ(font.glyph('Z'), nullptr);
}

TEST_F(FontTest, AscentFallsBackToTheBoundingBox) {
    // Only the ascent is removed. It becomes 8 - 2 = 6 from the box, and the line height is that
    // plus the descent of 2 that is still given.
    const fw::Font font = fw::Font::parse(replaced(TinyFont, "FONT_ASCENT 7\n", ""), "tiny.bdf");
    EXPECT_EQ(font.ascent(), 6);  // height 8 with offset -2
    EXPECT_EQ(font.line_height(), 8);
}

TEST_F(FontTest, TextSitsOnTheBaselineBelowTheLineTop) {
    const fw::Font font = fw::Font::parse(TinyFont, "tiny.bdf");
    fw::cls(0);
    fw::text(10.9, 20.2, "Ag", 5, font);  // snaps to (10, 20); baseline 27
    EXPECT_EQ(screen_rows(10, 23, 8, 7),
              "00000000\n"
              "00500000\n"  // A's top row: baseline - 3, pen + 1
              "05050000\n"
              "05550000\n"
              "00000550\n"  // g hangs two rows below the baseline, from pen 15
              "00000050\n"
              "00000000\n");
    // A has 1 + 2 + 3 pixels and g has 2 + 1, so nothing is drawn outside the rows compared above.
    EXPECT_EQ(drawn_count(), 9);
}

TEST_F(FontTest, UnknownCharactersAdvanceByTheDefaultWidthAndNewlinesStartALine) {
    const fw::Font font = fw::Font::parse(TinyFont, "tiny.bdf");
    fw::cls(0);
    // The literal is split because a hex escape takes in every hex digit after it, and A is one:
    // unsplit, it would be read as a single, too large escape.
    fw::text(10, 20,
             "\xE9"
             "A\nA",
             5, font);                           // no glyph for 0xE9: skip 6 (the box width)
    EXPECT_EQ(fw::screen().get(18, 24), 5);      // A's top pixel at pen 16 + 1 + 1
    EXPECT_EQ(fw::screen().get(12, 24 + 9), 5);  // next line, back at the left
    // Two As of six pixels each: the unknown character moves the pen but draws nothing.
    EXPECT_EQ(drawn_count(), 12);
}

TEST_F(FontTest, TextClipsAtTheScreenEdges) {
    const fw::Font font = fw::Font::parse(TinyFont, "tiny.bdf");
    fw::cls(0);
    // The baseline is -5 + 7 = 2, so A covers rows -1 to 1 and columns -1 to 1. One pixel of its
    // middle row and two of its bottom row stay visible.
    fw::text(-2, -5, "A", 5, font);    // top row above the screen, left column beyond it
    // W inks x 314 to 317 and 322 to 325 on row 235, and the screen ends at 319, so four pixels
    // remain.
    fw::text(314, 229, "W", 5, font);  // the second run of pixels lies past the right edge
    EXPECT_EQ(screen_rows(0, 0, 3, 2), "050\n550\n");
    EXPECT_EQ(screen_rows(312, 235, 8, 1), "00555500\n");
    EXPECT_EQ(drawn_count(), 3 + 4);
}

TEST_F(FontTest, MalformedFontsThrowNamingTheFile) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Apart from the empty text and the one cut in half, each case makes a single edit to a font
    // that parses, so the error can only come from that edit.
    const Case cases[] = {
        {"empty", ""},
        {"no STARTFONT", replaced(TinyFont, "STARTFONT 2.1\n", "")},
        {"missing BBX", replaced(TinyFont, "BBX 3 3 1 0\n", "")},
        {"bad hex", replaced(TinyFont, "A0\n", "AZ\n")},
        {"truncated bitmap", replaced(TinyFont, "E0\n", "")},
        {"short row", replaced(TinyFont, "F0F0FF", "F0")},
        {"absurd height", replaced(TinyFont, "BBX 3 3 1 0", "BBX 3 99999 1 0")},
        {"too wide", replaced(TinyFont, "BBX 3 3 1 0", "BBX 40 3 1 0")},
        {"negative width", replaced(TinyFont, "BBX 3 3 1 0", "BBX -3 3 1 0")},
        {"bad number", replaced(TinyFont, "ENCODING 65", "ENCODING 6x5")},
        {"huge number", replaced(TinyFont, "DWIDTH 5 0", "DWIDTH 99999999999999999999 0")},
        {"BBX after BITMAP", replaced(TinyFont, "E0\nENDCHAR", "E0\nBBX 3 9 1 0\nENDCHAR")},
        {"no bounding box", replaced(TinyFont, "FONTBOUNDINGBOX 6 8 0 -2\n", "")},
        {"cut short", TinyFont.substr(0, TinyFont.size() / 2)},
        {"no ENDFONT", replaced(TinyFont, "ENDFONT\n", "")},
    };
    for (const Case& c : cases) {
        try {
            fw::Font::parse(c.text, "fonts/tiny.bdf");
            // Reached only when parse returns. An exception of another type is not caught below
            // and fails the test too.
            ADD_FAILURE() << "no error for " << c.what;
        } catch (const fw::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("fonts/tiny.bdf"), std::string::npos) << c.what;
        }
    }
}

TEST_F(FontTest, LoadReadsAFileAndNamesAMissingOne) {
    const std::string path = scratch() + "/tiny.bdf";
    // Only the first line gets a carriage return, so the reader has to cope with mixed line
    // endings.
    std::ofstream(path, std::ios::binary) << replaced(TinyFont, "\n", "\r\n");  // one CRLF
    EXPECT_EQ(fw::Font::load(path).ascent(), 7);
    const std::string missing = scratch() + "/missing.bdf";
    try {
        fw::Font::load(missing);
        ADD_FAILURE() << "no error";
    } catch (const fw::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    }
}

}  // namespace framework_font_test
