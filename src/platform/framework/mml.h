// Reads the music macro language of the game's sounds into timed notes.
#pragma once

#include <string>
#include <vector>

namespace fw {

struct Tone {
    double frequency;  // Hz; 0 for a rest
    double seconds;
};

class Mml {
  public:
    // T tempo (quarter notes a minute), O octave, L default length, notes A-G with + or # (sharp)
    // or - (flat), an optional length and dots, R rest. Spaces and anything unknown are skipped.
    static std::vector<Tone> parse(const std::string& mml);

    static constexpr int DefaultTempo = 120;
    static constexpr int DefaultOctave = 4;
    static constexpr int DefaultLength = 4;

  private:
    explicit Mml(const std::string& text) : text_(text) {}
    void read_command(int command);
    // The next character as an unsigned char, or 0 past the end.
    int peek() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : 0; }
    void add_tone(double frequency);
    int read_number(int fallback);
    double read_length();

    const std::string& text_;
    std::size_t pos_ = 0;
    int tempo_ = DefaultTempo;
    int octave_ = DefaultOctave;
    int length_ = DefaultLength;
    std::vector<Tone> tones_;
};

}  // namespace fw
