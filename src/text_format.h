// The exact text forms of numbers and JSON documents that the game prints and stores. They must
// come out byte for byte the same on every standard library, the browser's included.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace text_format {

// The shortest decimal that reads back to the same double, always with a point or an exponent:
// "0.0", "0.35", "1712000000.5", "5e-05", "1e+16". Exponent form below 1e-4 and from 1e16 on.
std::string shortest_real(double v);

// Two significant digits, trailing zeros dropped but one digit kept after the point:
// 0.0081234 -> "0.0081", 0.5 -> "0.5", 0.9951 -> "1.0".
std::string two_digits(double v);

// Fixed point with the given number of decimals, rounded from the exact stored value.
std::string fixed(double v, int decimals);

// The value truncated toward zero, every decimal digit exact however large it is: 3.99 -> "3",
// -0.5 -> "0", 1e19 -> "10000000000000000000". Not a number: "nan", "inf" or "-inf".
std::string integer_part(double v);

// The one-line JSON text: ", " and ": " separators, keys in stored order, pure ASCII (every other
// character escaped as \uXXXX), whole numbers without a point, reals in their shortest form. A
// number that is not finite has no JSON form and is written as null.
std::string json_text(const nlohmann::ordered_json& value);

namespace detail {
// The shortest round-trip digits without std::to_chars, for standard libraries that lack it.
// Exposed so that it can be checked against std::to_chars where both exist.
std::string shortest_scientific_fallback(double v);
}  // namespace detail

}  // namespace text_format
