// Screenshots on POSIX systems: a new file made with O_EXCL, removed again when a write fails.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/services/whole_file.h"
#include "platform/support/screenshot.h"

namespace fw {

const char Screenshot::PathSeparator = '/';
const char* const Screenshot::NoFolderReason = "no home folder to keep pictures in";

std::tm Screenshot::local_time(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

bool Screenshot::write_new_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST) return false;
        throw std::runtime_error("cannot create " + path + ": " + std::strerror(error));
    }
    if (!write_whole(fd, reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        throw std::runtime_error("cannot write " + path + ": " + std::strerror(error));
    }
    return true;
}

}  // namespace fw
