#include "item.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

#include "platform/services/log.h"
#include "text_format.h"

namespace {

constexpr double MinRequest = 0.01;
constexpr double MaxRequest = 1.0;
constexpr double PileSeedScale = 10000.0;

struct KindRule {
    double price_per_quality;
    double chaoticity_per_flaw;
};

// Price is per unit of quality, chaoticity per unit of missing quality; in ItemKind order.
constexpr KindRule KindRules[] = {
    {10.0, 0.1},  // Neutralizer
    {20.0, 0.2},  // Bomb
};
static_assert(std::size(KindRules) == EnumInfo<ItemKind>::count);

const KindRule& rule_of(ItemKind kind) {
    return KindRules[value_of(kind) - EnumInfo<ItemKind>::first];
}

// Maps 64 random bits onto [0, 1) the same way on every standard library.
double unit_real(std::uint64_t bits) {
    // A double holds 53 bits exactly; converting all 64 could round up and give 1.0.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

std::uint64_t entropy_seed() {
    try {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy source on this system: the clock still makes every draw differ.
        static std::uint64_t counter = 0;
        // The counter separates two draws that fall on the same clock reading.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        return static_cast<std::uint64_t>(now) ^ (++counter * 0x9E3779B97F4A7C15ULL);
    }
}

double entropy_draw(double low, double high) {
    std::mt19937_64 generator(entropy_seed());
    return low + (high - low) * unit_real(generator());
}

Item::QualitySource& quality_source() {
    static Item::QualitySource source;
    return source;
}

double seeded_fraction(double seed) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof seed);
    std::memcpy(&bits, &seed, sizeof bits);
    std::mt19937_64 generator(bits);
    return unit_real(generator());
}

}  // namespace

Item::Item(ItemKind kind, double requested_quality) : Item(kind, requested_quality, LoggedOnly{}) {
    const double q = std::max(MinRequest, std::min(requested_quality, MaxRequest));
    const auto& source = quality_source();
    quality_ = source ? source(q / 2, q) : entropy_draw(q / 2, q);
}

Item::Item(ItemKind kind, double requested_quality, LoggedOnly) : kind_(kind), quality_(0.0) {
    fw::log_line("Creating item of quality " + text_format::shortest_real(requested_quality));
}

// The quality drawn for a rebuilt item is replaced at once, so only a test's source, whose
// sequence of draws a test may follow, is asked for one: reading entropy for nothing took
// seconds at a start with 100,000 stored items.
Item Item::of_raw_quality(ItemKind kind, double raw_quality) {
    Item item(kind, raw_quality, LoggedOnly{});
    if (const auto& source = quality_source()) {
        const double q = std::max(MinRequest, std::min(raw_quality, MaxRequest));
        source(q / 2, q);
    }
    item.quality_ = raw_quality;
    return item;
}

void Item::set_quality_source_for_tests(QualitySource source) {
    quality_source() = std::move(source);
}

double Item::x() const {
    if (x_ == NotComputed) x_ = seeded_fraction(quality_ * PileSeedScale);
    return x_;
}

double Item::y() const {
    // The 1 added gives y its own seed; with the same seed y would equal x.
    if (y_ == NotComputed) y_ = seeded_fraction(quality_ * PileSeedScale + 1);
    return y_;
}

// A stored quality is taken as it stands, however large: the label stops at what an int holds.
int Item::int_quality() const {
    const double hundredths = std::nearbyint(quality_ * 100);
    // Clamped while still a double, since converting one outside the range of int is undefined.
    return static_cast<int>(std::clamp(hundredths, double{std::numeric_limits<int>::min()},
                                       double{std::numeric_limits<int>::max()}));
}

double Item::price() const {
    return rule_of(kind_).price_per_quality * quality_;
}

double Item::chaoticity() const {
    // A Bomb of quality 0.5 gives 0.5 * 0.2 = 0.1.
    return (1 - quality_) * rule_of(kind_).chaoticity_per_flaw;
}

std::string Item::str() const {
    return "(" + printable(kind_) + ", " + text_format::two_digits(quality_) + ")";
}
