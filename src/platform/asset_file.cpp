/*
 * Reads a whole file into memory through POSIX calls, refusing anything that is not a regular file
 * or exceeds a byte limit. The path is opened first and each later step uses the descriptor, so
 * the file that was checked is the one that is read. Failures leave as AssetError, and
 * ReadOnlyFile closes the descriptor on every way out.
 */
#include "platform/asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/framework.h"

namespace fw {
namespace {

class ReadOnlyFile {
  public:
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer.
    explicit ReadOnlyFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Two owners of one descriptor would close it twice.
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int fd() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

std::string read_asset_file(const std::string& path, const std::string& kind,
                            std::size_t max_size) {
    const auto fail = [&](const std::string& reason) {
        return AssetError("cannot read " + kind + " " + path + ": " + reason);
    };
    const ReadOnlyFile file(path);
    if (file.fd() < 0) throw fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) throw fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) throw fail("not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > max_size) {
        throw fail("larger than " + std::to_string(max_size) + " bytes");
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buf, sizeof buf);
        // A signal interrupted the read before it delivered anything, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw fail(std::strerror(errno));
        if (n == 0) return bytes;
        bytes.append(buf, static_cast<std::size_t>(n));
        // The file may grow while it is read.
        if (bytes.size() > max_size)
            throw fail("larger than " + std::to_string(max_size) + " bytes");
    }
}

}  // namespace fw
