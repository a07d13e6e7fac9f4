// The small retro frame framework the game draws with: one palette-indexed screen, images of
// palette indices, colour-keyed blits, BDF text, MML sounds and held-input queries. All state is
// process-wide, like the single screen it describes. Everything here is plain C++; the platform
// part sits behind the Backend contract (backend.h).
#pragma once

// The care code and the services under it stand without the framework.
#ifdef PURRHOLM_WITHOUT_FRAMEWORK
#error "built without the frame framework: include platform/geometry.h, wall_clock.h or log.h"
#endif

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/framework/backend.h"
#include "platform/services/key_value_store.h"
#include "platform/services/wall_clock.h"

namespace fw {

using Color = std::uint32_t;  // 0xRRGGBB
using Index = std::uint16_t;  // a palette index, as images and the screen hold it
constexpr int NoColorKey = -1;

// A missing or malformed asset: the message names the file.
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Drawing inside the frame loop is deferred to the end of the frame's draw, so that a frame
// drawn exactly like the one before costs no pixel work (see draw_list.h). An image or font
// that pending draws may still read calls this before it changes or goes away.
namespace draw_sync {
void before_change();
std::uint64_t next_version();  // distinct for every state of every image and font
}  // namespace draw_sync

// What pending draws may read: an image or a font. A copy is a state of its own; a move
// changes both sides, so the draws are painted before either does. The class that derives
// calls before_change in its own destructor, while its contents still stand.
class DrawSource {
  public:
    // Changes whenever the contents may have changed.
    std::uint64_t version() const { return version_; }

  protected:
    DrawSource() = default;
    DrawSource(const DrawSource&) {}
    DrawSource(DrawSource&& other) noexcept { other.changing(); }
    DrawSource& operator=(const DrawSource&) {
        changing();
        return *this;
    }
    DrawSource& operator=(DrawSource&& other) noexcept {
        changing();
        other.changing();
        return *this;
    }
    ~DrawSource() = default;
    void changing() {
        draw_sync::before_change();
        version_ = draw_sync::next_version();
    }

  private:
    std::uint64_t version_ = draw_sync::next_version();
};

// A rectangle of palette indices. The screen is one too.
class Image : public DrawSource {
  public:
    Image(int width, int height);  // filled with index 0
    Image(const Image&) = default;
    Image(Image&&) = default;
    Image& operator=(const Image&) = default;
    Image& operator=(Image&&) = default;
    ~Image() { draw_sync::before_change(); }

    // Fills the image from a PNG file with its top-left corner at (x, y). An opaque pixel takes
    // the index of exactly its colour when the palette holds it, else the nearest colour; a
    // pixel with alpha 0 takes index 0. Throws AssetError.
    void load(int x, int y, const std::string& png_path);

    int width() const { return width_; }
    int height() const { return height_; }
    Index get(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void set(int x, int y, Index index) {
        changing();
        pixels_[static_cast<std::size_t>(y) * width_ + x] = index;
    }
    const std::vector<Index>& pixels() const { return pixels_; }
    std::vector<Index>& pixels() {
        changing();
        return pixels_;
    }

  private:
    // Copies the part of a width x height picture at (x, y) that falls inside the image.
    void place(int x, int y, int width, int height, const std::vector<Index>& pixels);

    int width_;
    int height_;
    std::vector<Index> pixels_;
};

// A BDF bitmap font. Text is placed with its line top at the given y; each glyph sits on the
// baseline the font describes.
class Font : public DrawSource {
  public:
    struct Glyph {
        int width = 0, height = 0;        // BBX
        int x_offset = 0, y_offset = 0;   // BBX offsets from the origin on the baseline
        int advance = 0;                  // DWIDTH
        std::vector<std::uint32_t> rows;  // one bit per pixel, most significant bit leftmost
    };
    // What a font file holds: the glyphs by character code, and the metrics.
    struct Data {
        std::unordered_map<std::uint32_t, Glyph> glyphs;
        int ascent = 0;
        int line_height = 0;
        int default_advance = 0;  // for a character the font lacks
    };

    static Font load(const std::string& bdf_path);                            // throws AssetError
    static Font parse(const std::string& bdf_text, const std::string& name);  // throws AssetError

    Font() = default;
    explicit Font(Data data) : data_(std::move(data)) {}
    Font(const Font&) = default;
    Font(Font&&) = default;
    Font& operator=(const Font&) = default;
    Font& operator=(Font&&) = default;
    ~Font() { draw_sync::before_change(); }

    const Glyph* glyph(std::uint32_t code) const;
    int ascent() const { return data_.ascent; }
    int line_height() const { return data_.line_height; }
    int default_advance() const { return data_.default_advance; }

  private:
    Data data_;
};

// A sound synthesised from an MML string: tempo T, octave O, notes A-G with an optional
// length and sharp (+ or #) or flat (-), rests R with an optional length.
class Melody {
  public:
    static constexpr int SampleRate = 22050;
    explicit Melody(const std::string& mml);
    const std::vector<std::int16_t>& samples() const { return samples_; }

  private:
    std::vector<std::int16_t> samples_;
};

// Chooses the backend; must come before init. Tests install a fresh headless one per test.
void set_backend(std::unique_ptr<Backend> backend);
Backend& backend();

// Window set-up and the frame loop.
void init(const Config& cfg);
void run(const std::function<void()>& update, const std::function<void()>& draw);
void quit();  // ends the loop after this frame; safe from a signal handler

// The palette: the default colours until replaced; a replacement recolours the whole screen.
const std::vector<Color>& default_palette();
const std::vector<Color>& palette();
void set_palette(const std::vector<Color>& colors);

// Drawing on the screen. Real coordinates are snapped to pixels by rounding down.
const Image& screen();
void cls(Index color);
void rect(double x, double y, double w, double h, Index color);
void rectb(double x, double y, double w, double h, Index color);
// Copies region (u, v, w, h) of the image to (x, y). A negative w mirrors left-right. Pixels of
// the colour key are skipped. Rotation (degrees, clockwise on screen) and scale turn about the
// centre of the destination.
void blt(double x, double y, const Image& image, double u, double v, double w, double h,
         int colkey = NoColorKey, double rotate = 0.0, double scale = 1.0);
void text(double x, double y, const std::string& s, Index color, const Font& font);

// Input, held state in this frame.
bool btn(Button button);
double mouse_x();
double mouse_y();
void mouse(bool visible);

// Sound.
void play(int channel, const Melody& melody);

// Services. The wall clock is in wall_clock.h, which the care code reads without the framework.
std::string user_data_dir(const std::string& vendor, const std::string& app);
std::unique_ptr<KeyValueStore> key_value_store();  // the backend's, or nothing: see backend.h

// Turns the screen into 0xRRGGBB pixels through the palette (what a backend shows).
void screen_to_rgb(std::uint32_t* out);

// The frame last presented as the scene drew it, without the notices drawn over it (0xRRGGBB,
// screen-sized): what a screenshot saves. Nothing before the first present.
const std::uint32_t* shown_scene();

// Drops all framework state (screen, palette, backend, wall clock source); tests call it
// between cases.
void reset();

}  // namespace fw
