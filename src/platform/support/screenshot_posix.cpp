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

namespace {
std::runtime_error failure(const std::string& what, int error) {
    return std::runtime_error(what + ": " + std::strerror(error));
}
}  // namespace

std::tm Screenshot::local_time(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

bool Screenshot::write_new_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw failure("cannot create " + path, errno);
    }
    if (!write_whole(fd, reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        throw failure("cannot write " + path, error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.c_str());
        throw failure("cannot write " + path, error);
    }
    return true;
}

}  // namespace fw
