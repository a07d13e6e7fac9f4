#include "platform/framework/mml.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace fw {

namespace {
constexpr int MaxNumber = 9999;
constexpr int MinOctave = 0, MaxOctave = 9;
constexpr double A4Frequency = 440.0;
constexpr int A4Key = 57;  // semitones from C0

// Semitones above C of the note letters A to G.
constexpr int LetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};
}  // namespace

std::vector<Tone> Mml::parse(const std::string& mml) {
    Mml reader(mml);
    while (reader.pos_ < mml.size()) {
        reader.read_command(std::toupper(static_cast<unsigned char>(mml[reader.pos_++])));
    }
    return std::move(reader.tones_);
}

void Mml::read_command(int command) {
    if (command == 'T') {
        tempo_ = std::max(1, read_number(tempo_));
    } else if (command == 'O') {
        octave_ = std::clamp(read_number(octave_), MinOctave, MaxOctave);
    } else if (command == 'L') {
        length_ = std::max(1, read_number(length_));
    } else if (command == 'R') {
        add_tone(0.0);
    } else if (command >= 'A' && command <= 'G') {
        const int accidental = peek() == '+' || peek() == '#' ? 1 : peek() == '-' ? -1 : 0;
        pos_ += accidental != 0;
        const int key = octave_ * 12 + LetterSemitones[command - 'A'] + accidental;
        add_tone(A4Frequency * std::pow(2.0, (key - A4Key) / 12.0));
    }
    // Anything else, spaces included, is skipped.
}

void Mml::add_tone(double frequency) {
    const double whole_note = 4 * 60.0 / tempo_;
    tones_.push_back({frequency, whole_note * read_length()});
}

// The fraction of a whole note: the explicit length or the default, each dot adding half of
// the previous part.
double Mml::read_length() {
    double part = 1.0 / std::max(1, read_number(length_));
    double total = part;
    while (peek() == '.') {
        part /= 2;
        total += part;
        ++pos_;
    }
    return total;
}

int Mml::read_number(int fallback) {
    if (!std::isdigit(peek())) return fallback;
    int value = 0;
    while (std::isdigit(peek())) value = std::min(MaxNumber, value * 10 + (text_[pos_++] - '0'));
    return value;
}

}  // namespace fw
