/*
 * Writes numbers and JSON values as text. shortest_real takes the fewest digits that read back as
 * the same double, splits them into digits and a power of ten, and lays them out in fixed or
 * exponent form. json_text walks a value recursively, uses shortest_real for its reals and escapes
 * everything outside printable ASCII. integer_part does its own long arithmetic to write large
 * values in full. No state is shared between calls; the append functions add to the string they
 * are given.
 */
#include "text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace text_format {
namespace {

// Reals between these powers of ten print in fixed notation, the rest with an exponent.
constexpr int LowestFixedExponent = -4;
constexpr int HighestFixedExponent = 15;

std::string printf_scientific(double v, int digits) {
    char buf[40];
    // The precision counts digits after the point, hence one less: 3 digits give "1.29e-03".
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    return buf;
}

// Shortest round-trip digits of a finite, non-negative v in the form "d.ddde+XX".
std::string shortest_scientific(double v) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buf[40];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    // to_chars writes no terminating zero, so the end must come from result.ptr.
    return std::string(buf, result.ptr);
#else
    return detail::shortest_scientific_fallback(v);
#endif
}

// Splits "d.ddde+XX" into all its digits and the power of ten of the first one.
void split_scientific_keeping_zeros(const std::string& sci, std::string& digits, int& exponent) {
    const auto e_pos = sci.find('e');
    digits.clear();
    for (std::size_t i = 0; i < e_pos; ++i) {
        if (sci[i] != '.') digits += sci[i];
    }
    // atoi takes the sign and leading zeros as they come: "+05" is 5 and "-03" is -3.
    exponent = std::atoi(sci.c_str() + e_pos + 1);
}

// As above, with trailing zeros dropped: the significant digits.
void split_scientific(const std::string& sci, std::string& digits, int& exponent) {
    // One digit is kept below even when it is 0, so that zero still has something to print.
    split_scientific_keeping_zeros(sci, digits, exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string lay_out_fixed(const std::string& digits, int exponent) {
    // With digits "123", exponent -3 gives "0.00123", 1 gives "12.3" and 4 gives "12300.0". The
    // added ".0" keeps a whole number recognisable as a real.
    const int point = exponent + 1;  // digits before the decimal point
    const int count = static_cast<int>(digits.size());
    if (point <= 0) return "0." + std::string(-point, '0') + digits;
    if (point < count) return digits.substr(0, point) + "." + digits.substr(point);
    return digits + std::string(point - count, '0') + ".0";
}

std::string lay_out_exponent(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char exp_buf[16];
    // The exponent has a sign and at least two digits: "15" with 20 gives "1.5e+20", and "1" with
    // -5 gives "1e-05".
    std::snprintf(exp_buf, sizeof exp_buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp_buf;
}

// "1.29e-03" -> "1.3e-03": the next decimal up with the same number of digits.
std::string next_decimal_up(const std::string& sci) {
    std::string digits;
    int exponent = 0;
    // The zeros must stay here, because the step up belongs to the last printed digit, even if
    // that is 0.
    split_scientific_keeping_zeros(sci, digits, exponent);
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
        ++digits[i];
    } else {
        // Every digit was 9: "9.99e+02" has become 000, gets a leading 1 and ends as "1e+03".
        digits.insert(digits.begin(), '1');
        ++exponent;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return lay_out_exponent(digits, exponent);
}

void append_hex4(std::string& out, unsigned code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\u%04x", code);
    out += buf;
}

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes decode as U+FFFD.
unsigned decode_utf8(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned lead = byte(i);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // A stray continuation byte or a lead above F4 uses up just itself, so the caller's loop still
    // moves on.
    if (lead >= 0x80 && (extra == 0 || lead > 0xF4)) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload of the lead byte. For E2 82 AC it leaves 2, and the two following
    // bytes bring the code to 20AC.
    unsigned code = extra == 0 ? lead : lead & (0x3F >> extra);
    std::size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        if (k >= s.size() || (byte(k) & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence, so that byte is decoded afresh as the
            // start of the next one.
            i = k;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(k) & 0x3F);
    }
    i = k;
    return code;
}

// JSON's two-character escapes, or nullptr for a character without one.
const char* short_escape(char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        default:
            return nullptr;
    }
}

void append_code_point(std::string& out, unsigned code) {
    if (code < 0x10000) return append_hex4(out, code);
    const unsigned v = code - 0x10000;
    append_hex4(out, 0xD800 | (v >> 10));
    append_hex4(out, 0xDC00 | (v & 0x3FF));
}

void append_string(std::string& out, const std::string& s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        // Must come before the printable range, which contains the quote and the backslash.
        if (const char* escape = short_escape(c)) {
            out += escape;
            ++i;
        } else if (c >= ' ' && c <= '~') {
            out += c;
            ++i;
        } else {
            // Control characters without a short escape, DEL and all bytes from 0x80 up end here;
            // decode_utf8 advances i.
            append_code_point(out, decode_utf8(s, i));
        }
    }
    out += '"';
}

void append_value(std::string& out, const nlohmann::ordered_json& value) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::object: {
            out += '{';
            bool first = true;
            // ordered_json keeps the order of insertion, so the members are written in that order.
            for (const auto& [key, member] : value.items()) {
                if (!first) out += ", ";
                first = false;
                append_string(out, key);
                out += ": ";
                append_value(out, member);
            }
            out += '}';
            return;
        }
        case Type::array: {
            out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += ", ";
                first = false;
                append_value(out, element);
            }
            out += ']';
            return;
        }
        case Type::string:
            append_string(out, value.get_ref<const std::string&>());
            return;
        case Type::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case Type::number_integer:
            out += std::to_string(value.get<std::int64_t>());
            return;
        // Kept apart from the signed case, as values above the signed 64-bit maximum would not
        // survive it.
        case Type::number_unsigned:
            out += std::to_string(value.get<std::uint64_t>());
            return;
        case Type::number_float: {
            const double v = value.get<double>();
            // JSON has no notation for NaN or infinity.
            out += std::isfinite(v) ? shortest_real(v) : "null";
            return;
        }
        default:
            out += "null";
            return;
    }
}

}  // namespace

namespace detail {
std::string shortest_scientific_fallback(double v) {
    constexpr int MaxDigits = 17;  // always enough to read back exactly
    // Trying the lengths upwards makes the first text that reads back the shortest.
    for (int digits = 1; digits < MaxDigits; ++digits) {
        const std::string nearest = printf_scientific(v, digits);
        const double back = std::strtod(nearest.c_str(), nullptr);
        if (back == v) return nearest;
        // Just above a power of two the gap below is half the gap above, so the nearest decimal
        // can miss below while the next one up still reads back.
        if (back < v) {
            // For 2^-44, 16 digits give 5.684341886080801e-14, which reads back too low, while
            // 5.684341886080802e-14 reads back exactly.
            const std::string up = next_decimal_up(nearest);
            if (std::strtod(up.c_str(), nullptr) == v) return up;
        }
    }
    return printf_scientific(v, MaxDigits);
}
}  // namespace detail

std::string shortest_real(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    // signbit also sees the sign of negative zero, which prints as "-0.0".
    const std::string sign = std::signbit(v) ? "-" : "";
    std::string digits;
    int exponent = 0;
    split_scientific(shortest_scientific(std::fabs(v)), digits, exponent);
    // 1e15 prints as "1000000000000000.0" but 1e16 as "1e+16"; 0.0001 stays fixed and 0.00001
    // becomes "1e-05".
    if (exponent < LowestFixedExponent || exponent > HighestFixedExponent) {
        return sign + lay_out_exponent(digits, exponent);
    }
    return sign + lay_out_fixed(digits, exponent);
}

std::string two_digits(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.2g", v);
    std::string out = buf;
    // Only a bare integer gets the suffix: 3 becomes "3.0", while 100 is already "1e+02" and stays
    // so.
    if (out.find_first_not_of("-0123456789") == std::string::npos) out += ".0";
    return out;
}

std::string fixed(double v, int decimals) {
    // The largest double has 309 digits before the point, which leaves room for 88 decimals with a
    // sign; snprintf cuts off more.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string integer_part(double v) {
    if (!std::isfinite(v)) return shortest_real(v);
    const double magnitude = std::fabs(std::trunc(v));
    // Returns before the sign is added, so -0.5 gives "0" and not "-0". It also ensures at least
    // one limb below.
    if (magnitude == 0) return "0";
    std::uint64_t mantissa = 0;
    int shift = 0;
    if (magnitude < 0x1p53) {
        mantissa = static_cast<std::uint64_t>(magnitude);
    } else {
        int exponent = 0;
        // The fraction lies in [0.5, 1), so scaling by 2^53 gives a whole number without loss.
        // 2^60 becomes mantissa 2^52 and shift 8.
        const double fraction = std::frexp(magnitude, &exponent);
        mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
        shift = exponent - 53;
    }
    // magnitude = mantissa * 2^shift, written out in base 10^9 limbs, lowest first.
    constexpr std::uint64_t LimbBase = 1000000000;
    std::vector<std::uint64_t> limbs;
    for (; mantissa != 0; mantissa /= LimbBase) limbs.push_back(mantissa % LimbBase);
    constexpr int MaxShift = 29;  // a limb times 2^29 plus a carry fits in 64 bits
    while (shift > 0) {
        // The shift is at most 971 for a double, so 34 rounds are enough.
        const int bits = std::min(shift, MaxShift);
        std::uint64_t carry = 0;
        for (auto& limb : limbs) {
            const std::uint64_t product = (limb << bits) + carry;
            limb = product % LimbBase;
            carry = product / LimbBase;
        }
        for (; carry != 0; carry /= LimbBase) limbs.push_back(carry % LimbBase);
        shift -= bits;
    }
    std::string out = v < 0 ? "-" : "";
    // Only the top limb goes without padding. The others need all nine digits: limbs 5 and 1,
    // lowest first, read "1000000005".
    out += std::to_string(limbs.back());
    char buf[16];
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        std::snprintf(buf, sizeof buf, "%09u", static_cast<unsigned>(*it));
        out += buf;
    }
    return out;
}

std::string json_text(const nlohmann::ordered_json& value) {
    std::string out;
    append_value(out, value);
    return out;
}

}  // namespace text_format
