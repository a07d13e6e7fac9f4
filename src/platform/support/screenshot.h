// Screenshots: the frame on screen, enlarged so its pixels stay crisp in any viewer, saved
// under a name of the moment it was taken.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

namespace fw {

class Screenshot {
  public:
    static constexpr int Scale = 4;
    static constexpr int MaxSameSecond = 99;  // files of one second: "...", "...-2" up to this
    // Of the system's paths.
    static constexpr char PathSeparator =
        static_cast<char>(std::filesystem::path::preferred_separator);

    // "<title> 2026-12-14 10-41-07.png" for the first of a second, "...07-2.png" and so on
    // for the later ones.
    static std::string file_name(const std::string& title, const std::tm& local, int nth);

    // Writes the picture (0xRRGGBB, row by row) at Scale into folder, making the folder when
    // missing, under a name that no file there has yet. Returns the file's path; throws
    // std::runtime_error with the reason when it cannot (PicturesFolder's for an empty folder).
    static std::string save(const std::uint32_t* rgb, int width, int height,
                            const std::string& folder, const std::string& title, std::time_t when);
};

}  // namespace fw
