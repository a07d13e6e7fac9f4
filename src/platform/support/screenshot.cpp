#include "platform/support/screenshot.h"

#include <filesystem>
#include <stdexcept>

#include "platform/services/save_files.h"
#include "platform/support/pictures_folder.h"
#include "platform/support/png_writer.h"

namespace fw {

std::string Screenshot::file_name(const std::string& title, const std::tm& local, int nth) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    std::string name = title + " " + stamp;
    if (nth > 1) name += "-" + std::to_string(nth);
    return name + ".png";
}

std::string Screenshot::save(const std::uint32_t* rgb, int width, int height,
                             const std::string& folder, const std::string& title,
                             std::time_t when) {
    if (folder.empty()) throw std::runtime_error(PicturesFolder::NoFolderReason);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::u8path(folder), error);
    if (error) throw std::runtime_error("cannot make " + folder + ": " + error.message());
    const std::vector<unsigned char> png = PngWriter::encode(rgb, width, height, Scale);
    // Pictures are taken on the main thread alone, so std::localtime's shared result is safe. A
    // time it cannot convert (before 1970 on Windows) names the picture by a zero date.
    const std::tm* converted = std::localtime(&when);
    const std::tm local = converted ? *converted : std::tm{};
    for (int nth = 1; nth <= MaxSameSecond; ++nth) {
        const std::string path = folder + PathSeparator + file_name(title, local, nth);
        if (save_files::exists(path)) continue;
        // Made exclusively, so a picture taken meanwhile under the same name is never replaced.
        save_files::write_new_file(path, std::string(png.begin(), png.end()));
        return path;
    }
    throw std::runtime_error("too many screenshots in one second in " + folder);
}

}  // namespace fw
