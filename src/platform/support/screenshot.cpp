/*
 * Names screenshots and, outside Windows, saves them: the folder is made, the picture is encoded
 * once, and numbered names are tried until one can be created. Creating the file is itself the
 * test for a free name, so two programs saving at once cannot overwrite each other. Only a taken
 * name leads to the next number; other failures end in an exception.
 */
#include "platform/support/screenshot.h"

#ifndef _WIN32  // Windows writes its files in screenshot_win32.cpp
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/support/png_writer.h"
#include "platform/services/whole_file.h"

namespace fw {

#ifndef _WIN32
namespace {
std::runtime_error failure(const std::string& what, int error) {
    return std::runtime_error(what + ": " + std::strerror(error));
}

// The whole buffer into a new file, never over an existing one. Returns false when the name
// is taken.
bool write_new_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    // O_EXCL makes the check and the creation one step, and a symbolic link at that name counts as
    // taken too.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw failure("cannot create " + path, errno);
    }
    if (!write_whole(fd, reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        // Kept before the cleanup calls, which may change errno. The partial file is removed so
        // that no broken picture stays under the name.
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        throw failure("cannot write " + path, error);
    }
    // Some file systems report a failed write only at close, so the picture counts as saved only
    // after this succeeds.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        throw failure("cannot write " + path, error);
    }
    return true;
}
}  // namespace
#endif

std::string Screenshot::file_name(const std::string& title, const std::tm& local, int nth) {
    char stamp[32];
    // The time has hyphens because Windows allows no colon in a file name.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    std::string name = title + " " + stamp;
    if (nth > 1) name += "-" + std::to_string(nth);
    return name + ".png";
}

#ifndef _WIN32
std::string Screenshot::save(const std::uint32_t* rgb, int width, int height,
                             const std::string& folder, const std::string& title,
                             std::time_t when) {
    if (folder.empty()) throw std::runtime_error("no home folder to keep pictures in");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make " + folder + ": " + error.message());
    const std::vector<unsigned char> png = PngWriter::encode(rgb, width, height, Scale);
    std::tm local{};
    localtime_r(&when, &local);
    for (int nth = 1; nth <= MaxSameSecond; ++nth) {
        const std::string path = folder + "/" + file_name(title, local, nth);
        if (write_new_file(path, png)) return path;
    }
    throw std::runtime_error("too many screenshots in one second in " + folder);
}
#endif

}  // namespace fw
