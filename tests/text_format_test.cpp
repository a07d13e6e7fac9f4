/*
 * Pins the exact text that text_format gives for numbers and JSON documents. Tables hold the
 * chosen edge cases, and loops with fixed seeds compare many more values with std::to_chars or
 * snprintf as an independent reference. The number tests come first, since the JSON tests expect
 * the same forms of reals inside a document. The last test closes the circle by parsing the
 * written text again.
 */
#include "text_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace text_format_test {

using nlohmann::ordered_json;

// Shared by the table tests below; text is the whole expected output, compared character for
// character.
struct RealCase {
    double value;
    const char* text;
};

TEST(TextFormat, ShortestRealReadsBackAndKeepsAPointOrExponent) {
    // The rows mark where the notation changes: 0.0001 is still plain but 0.00009999 has an
    // exponent, and 1e16 is the first power of ten to get one. Whole numbers keep ".0", and
    // negative zero keeps its sign. 0.1 + 0.2 needs all 17 digits, because fewer would read back
    // as a different double.
    const RealCase cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {100.0, "100.0"},
        {-2.5, "-2.5"},
        {0.35, "0.35"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.009791666666666667, "0.009791666666666667"},
        {1712000000.5, "1712000000.5"},
        {0.0001, "0.0001"},
        {0.00009999, "9.999e-05"},
        {5e-05, "5e-05"},
        {1.5e-07, "1.5e-07"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1e+16"},
        {1.2345e100, "1.2345e+100"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_format::shortest_real(c.value), c.text);
    }
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::string to_chars_scientific(double v) {
    // The longest shortest form has 24 characters, as in -2.2250738585072014e-308, so 40 leave
    // room. to_chars writes no terminating zero; r.ptr marks the end.
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    return std::string(buf, r.ptr);
}

// The browser's standard library lacks std::to_chars for doubles; its replacement must pick
// the very same digits.
TEST(TextFormat, FallbackDigitsEqualToChars) {
#ifdef _WIN32
    // The macro returns from the test, so none of the loops below run on Windows.
    GTEST_SKIP() << "the fallback serves the browser build alone, and on Windows it would stand on "
                    "a C runtime whose strtod or printf misses the last digit of extreme values";
#endif
    std::mt19937_64 bits(20240501);
    for (int i = 0; i < 50000; ++i) {
        // Clearing the top bit drops the sign, so the fallback is compared on values without a
        // minus only.
        const std::uint64_t b = bits() & ~(1ULL << 63);
        double v;
        std::memcpy(&v, &b, sizeof v);
        // An exponent field of all ones means infinity or NaN, about one pattern in 2048.
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(text_format::detail::shortest_scientific_fallback(v), to_chars_scientific(v))
            << v;
    }
    // Just above a power of two the rounding gap below is narrower than the one above.
    for (int e = -1074; e <= 1023; ++e) {
        // The range runs from the smallest subnormal, 5e-324, to the greatest finite power of two;
        // ldexp is exact throughout.
        const double v = std::ldexp(1.0, e);
        ASSERT_EQ(text_format::detail::shortest_scientific_fallback(v), to_chars_scientific(v))
            << e;
    }
    // Random bit patterns weigh all exponents alike, so only some 1.5 % of those above lie between
    // 1 and 2e9. This round adds values of ordinary size.
    std::uniform_real_distribution<double> everyday(0.0, 2.0e9);
    for (int i = 0; i < 20000; ++i) {
        const double v = everyday(bits);
        ASSERT_EQ(text_format::detail::shortest_scientific_fallback(v), to_chars_scientific(v))
            << v;
    }
}
#endif

TEST(TextFormat, TwoSignificantDigits) {
    // Rounding follows the stored double: 0.995 lies just below its decimal and gives 0.99, while
    // 0.9951 rounds up to 1.0. 0.125 is an exact tie and goes to the even digit, 0.12. No zeros
    // are added to fill two digits, so 0.5 stays 0.5.
    const RealCase cases[] = {
        {0.0081234, "0.0081"}, {0.34, "0.34"},   {0.995, "0.99"},  {0.9951, "1.0"},
        {0.5, "0.5"},          {0.008, "0.008"}, {1.0, "1.0"},     {0.0, "0.0"},
        {0.125, "0.12"},       {1e-05, "1e-05"}, {0.004, "0.004"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_format::two_digits(c.value), c.text) << c.value;
    }
}

TEST(TextFormat, FixedRoundsFromTheStoredValue) {
    EXPECT_EQ(text_format::fixed(0.5878, 2), "0.59");
    EXPECT_EQ(text_format::fixed(2.675, 2), "2.67");  // stored just below 2.675
    // An exact tie goes to the even digit, here 2.
    EXPECT_EQ(text_format::fixed(0.125, 2), "0.12");
    EXPECT_EQ(text_format::fixed(43200, 2), "43200.00");
    EXPECT_EQ(text_format::fixed(1.0, 3), "1.000");
    // The quotient is about 14.99994, so rounding carries into the whole part and the zeros stay.
    EXPECT_EQ(text_format::fixed(53999.8 / 3600, 3), "15.000");
}

TEST(TextFormat, IntegerPartIsExactForEveryFiniteValue) {
    // The cut is towards zero, and a zero result never shows a minus. Rows from 2^63 upwards pass
    // the range of 64-bit integers, so a cast to one cannot produce them. Expected digits are
    // those of the stored double: 2^53 + 1 has no double of its own and becomes 9007199254740992,
    // and 1e23 is stored slightly low.
    const RealCase cases[] = {
        {3.99, "3"},
        {0.5, "0"},
        {-0.5, "0"},
        {-0.0, "0"},
        {-3.99, "-3"},
        {1234.99, "1234"},
        {9007199254740993.0, "9007199254740992"},
        {9223372036854775807.0, "9223372036854775808"},
        {1e19, "10000000000000000000"},
        {-1e19, "-10000000000000000000"},
        {18446744073709551616.0, "18446744073709551616"},
        {1e22, "10000000000000000000000"},
        {1e23, "99999999999999991611392"},
        {1.7976931348623157e308,
         "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
         "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
         "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
         "168738177180919299881250404026184124858368"},
        {5e-324, "0"},
        {INFINITY, "inf"},
        {-INFINITY, "-inf"},
        {NAN, "nan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_format::integer_part(c.value), c.text) << c.value;
    }
    // The C library prints the exact value too; compare over every exponent.
    std::mt19937_64 bits(77);
    for (int i = 0; i < 20000; ++i) {
        // The sign bit stays in this time, so negative values are compared too.
        const std::uint64_t b = bits();
        double v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) continue;
        // The largest double has 309 digits before the point; with sign and terminator that is 311
        // characters.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.0f", std::trunc(v));
        // trunc(-0.5) is negative zero, which printf shows as "-0" where integer_part gives "0".
        const std::string want = std::strcmp(expected, "-0") == 0 ? "0" : expected;
        ASSERT_EQ(text_format::integer_part(v), want) << v;
    }
}

TEST(TextFormat, JsonTextOfResetRecordShape) {
    // Integers and reals keep their kinds: the integer 0 is written bare, the double 1.0 with its
    // point.
    ordered_json doc = ordered_json::object();
    doc["act"] = 0;
    doc["stm"] = 0.8;
    doc["hlt"] = 1.0;
    doc["cha"] = 0;
    doc["itm"] = ordered_json::array();
    EXPECT_EQ(text_format::json_text(doc),
              R"({"act": 0, "stm": 0.8, "hlt": 1.0, "cha": 0, "itm": []})");
}

TEST(TextFormat, JsonTextKeepsInsertionOrderAndNesting) {
    ordered_json doc = ordered_json::object();
    doc["zeta"] = ordered_json::array({1, ordered_json::array({2, 0.25}), ordered_json::object()});
    doc["alpha"] = {{"b", true}, {"a", nullptr}};
    doc["neg"] = -42;
    // The largest unsigned 64-bit value; passed through a signed type it would come out as -1.
    doc["big"] = 18446744073709551615ULL;
    doc["tiny"] = 1e-05;
    EXPECT_EQ(text_format::json_text(doc),
              R"({"zeta": [1, [2, 0.25], {}], "alpha": {"b": true, "a": null}, "neg": -42, )"
              R"("big": 18446744073709551615, "tiny": 1e-05})");
}

TEST(TextFormat, JsonTextIsPureAscii) {
    ordered_json doc = ordered_json::object();
    // Characters beyond the 16-bit range need a surrogate pair: the four bytes encode U+1F600,
    // written as d83d and de00. Byte 7f is escaped as well, while ~ (7e) is the last character to
    // stay as it is.
    doc["caf\xc3\xa9"] = "\xf0\x9f\x98\x80 \"q\" \\ \n\t\x01\x7f~";
    EXPECT_EQ(text_format::json_text(doc),
              R"({"caf\u00e9": "\ud83d\ude00 \"q\" \\ \n\t\u0001\u007f~"})");
}

TEST(TextFormat, JsonTextWritesNoNonFiniteNumber) {
    // JSON has no spelling for infinity or NaN, so null keeps the array parseable and its
    // positions unchanged.
    ordered_json doc = ordered_json::array({INFINITY, -INFINITY, NAN, 1.5});
    EXPECT_EQ(text_format::json_text(doc), "[null, null, null, 1.5]");
}

TEST(TextFormat, JsonTextReadsBackEqual) {
    const auto doc = ordered_json::parse(
        R"({"start_time": 1712000000.5, "elapsed_time": 0, "s": "\u00e9\ud83d\ude00",)"
        R"( "state_params": {"itm": [[1, 0.0081234], [2, 1e-07]], "mny": 123.456}})");
    EXPECT_EQ(ordered_json::parse(text_format::json_text(doc)), doc);
    // Equality treats 0 and 0.0 as the same number, so the texts are compared as well: a second
    // round must not change a character.
    EXPECT_EQ(text_format::json_text(ordered_json::parse(text_format::json_text(doc))),
              text_format::json_text(doc));
}

}  // namespace text_format_test
