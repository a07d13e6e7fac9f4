/*
 * Follows a tune from its text to its samples. The parser tests compare frequency and duration for
 * each note, and the synthesis test measures the same chime's samples for pitch, silence and
 * loudness. Times are computed from the tempo, so expected lengths and sample positions share one
 * formula.
 */
#include <cmath>
#include <cstdlib>

#include "platform/framework/mml.h"
#include "support/framework_fixture.h"

namespace framework_melody_test {

TEST(MmlTest, ChimeIsTwoPairsOfEighthNotesAroundAQuarterRest) {
    const std::vector<fw::Tone> tones = fw::Mml::parse("T258 O5A8 O5G8 R4 O5A8 O5G8");
    ASSERT_EQ(tones.size(), 5u);
    // A minute holds 258 quarter notes, so a quarter lasts about 0.233 s and an eighth half of
    // that. The rest R4 is a quarter, hence 2 * eighth below.
    const double eighth = 60.0 / 258 / 2;
    const double expected_hz[] = {880.0, 783.99, 0.0, 880.0, 783.99};
    const double expected_s[] = {eighth, eighth, 2 * eighth, eighth, eighth};
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_NEAR(tones[i].frequency, expected_hz[i], 0.01) << i;
        EXPECT_NEAR(tones[i].seconds, expected_s[i], 1e-12) << i;
    }
}

TEST(MmlTest, LengthsAccidentalsAndDefaults) {
    struct Case {
        const char* mml;
        double hz;
        double seconds;
    };
    // At tempo 120 a quarter lasts 0.5 s. A dot adds half of the length, 0.75 s, and a second dot
    // half of that again, 0.875 s.
    const Case cases[] = {
        {"A", 440.0, 0.5},  // octave 4, quarter note, tempo 120
        {"O4C+", 277.18, 0.5},    {"O4C#", 277.18, 0.5},
        {"O4D-", 277.18, 0.5},    {"O3A2", 220.0, 1.0},
        {"L8A", 440.0, 0.25},     {"A4.", 440.0, 0.75},
        {"A4..", 440.0, 0.875},   {"t60 o5 a", 880.0, 1.0},
        {"X!O5?A8", 880.0, 0.25},  // unknown characters are skipped
        {"T0A", 440.0, 60.0},      // tempo at least 1
        {"O99C", 8372.02, 0.5},    // octave kept within 0-9
        {"A0", 440.0, 2.0},        // length at least 1
    };
    for (const Case& c : cases) {
        const std::vector<fw::Tone> tones = fw::Mml::parse(c.mml);
        ASSERT_EQ(tones.size(), 1u) << c.mml;
        EXPECT_NEAR(tones[0].frequency, c.hz, 0.01) << c.mml;
        EXPECT_NEAR(tones[0].seconds, c.seconds, 1e-12) << c.mml;
    }
    EXPECT_TRUE(fw::Mml::parse("").empty());
    // Commands, signs and numbers without a note produce no tone.
    EXPECT_TRUE(fw::Mml::parse("T O L ++ 12 .").empty());
}

// Sign changes per second over [first, last), halved: the frequency of a square wave.
double measured_hz(const std::vector<std::int16_t>& s, long first, long last) {
    // A square wave changes sign twice in each period, so half the changes give the periods. Zero
    // counts as positive.
    int changes = 0;
    for (long i = first + 1; i < last; ++i) {
        if ((s[i - 1] < 0) != (s[i] < 0)) ++changes;
    }
    return changes / 2.0 / ((last - first) / double(fw::Melody::SampleRate));
}

TEST(MelodyTest, ChimeSynthesisesTheRightNotesWithoutClicks) {
    const fw::Melody chime("T258 O5A8 O5G8 R4 O5A8 O5G8");
    const std::vector<std::int16_t>& s = chime.samples();
    const double eighth = 60.0 / 258 / 2;
    const long note = std::lround(eighth * fw::Melody::SampleRate);
    // Four eighth notes and a rest of two make six eighths; one sample is allowed for rounding.
    EXPECT_NEAR(static_cast<double>(s.size()), 6 * eighth * fw::Melody::SampleRate, 1.0);

    // The margins keep the quiet start and end of the note out of the measurement.
    EXPECT_NEAR(measured_hz(s, 200, note - 500), 880.0, 15.0);
    EXPECT_NEAR(measured_hz(s, note + 200, 2 * note - 500), 783.99, 15.0);
    for (long i = 2 * note + 5; i < 4 * note - 5; ++i) ASSERT_EQ(s[i], 0) << i;  // the rest

    // Every note starts and ends near silence: no step the speaker would click on.
    for (const long edge : {0L, note, 2 * note, 4 * note, 5 * note, 6 * note}) {
        // Clamped to the samples that exist, since the first and last edges are the ends of the
        // vector.
        for (long i = std::max(0L, edge - 2); i < std::min<long>(s.size(), edge + 2); ++i) {
            EXPECT_LT(std::abs(s[i]), 600) << "sample " << i;
        }
    }
    int peak = 0;
    for (const std::int16_t v : s) peak = std::max(peak, std::abs(int{v}));
    // Loud enough to hear, yet under half of the 16-bit range.
    EXPECT_GT(peak, 4000);
    EXPECT_LT(peak, 16000);
}

}  // namespace framework_melody_test
