#include <algorithm>
#include <cmath>

#include "platform/framework/framework.h"
#include "platform/framework/mml.h"

namespace fw {

namespace {
constexpr double Volume = 0.25;  // of full scale
constexpr double AttackSeconds = 0.005;
constexpr double ReleaseSeconds = 0.020;
constexpr double MaxSeconds = 60.0;  // longer sounds are cut

// Rises over the attack, falls to silence over the release, so notes start and end at zero.
double envelope(long i, long count) {
    constexpr double PerAttackSample = 1.0 / (AttackSeconds * Melody::SampleRate);
    constexpr double PerReleaseSample = 1.0 / (ReleaseSeconds * Melody::SampleRate);
    const double rise = std::min(1.0, i * PerAttackSample);
    const double fall = std::min(1.0, (count - 1 - i) * PerReleaseSample);
    return std::max(0.0, std::min(rise, fall));
}

// The phase runs on by a sample at a time rather than by a division per sample: the chime is
// made at start-up, before the first picture.
void add_square_wave(std::vector<std::int16_t>& out, long first, long count, double frequency) {
    const double period = Melody::SampleRate / frequency;
    double phase = 0.0;  // in samples, within the period
    for (long i = 0; i < count; ++i, phase += 1.0) {
        if (phase >= period) phase -= period;
        const double level = (phase < period / 2 ? 1.0 : -1.0) * Volume * envelope(i, count);
        out[first + i] = static_cast<std::int16_t>(std::lround(level * 32767));
    }
}
}  // namespace

Melody::Melody(const std::string& mml) {
    double start = 0.0;
    for (const Tone& tone : Mml::parse(mml)) {
        const double end = std::min(MaxSeconds, start + tone.seconds);
        // Note edges come from the running time, so rounding never drifts over a long tune.
        const long first = std::lround(start * SampleRate);
        const long last = std::lround(end * SampleRate);
        samples_.resize(static_cast<std::size_t>(last), 0);
        if (tone.frequency > 0) add_square_wave(samples_, first, last - first, tone.frequency);
        start = end;
    }
}

}  // namespace fw
