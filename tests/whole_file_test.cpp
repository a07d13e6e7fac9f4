/*
 * Checks reading a file whole under a size limit and writing a buffer whole to an open handle,
 * both against the real file system. The read cases expect a problem code, a system error and the
 * bytes together. The write test reads its file back through TempDir, then repeats the write on a
 * device that is always full.
 */
#include "platform/services/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"
#include "support/waiting_file.h"

#ifdef _WIN32
#include <io.h>
#else
#define O_BINARY 0  // POSIX makes no difference between text and binary files
#endif

namespace whole_file_test {

using fw::WholeFileRead;
using Problem = fw::WholeFileRead::Problem;

// write_whole takes the system's own handle: on Windows the one under a C descriptor.
std::intptr_t handle_of(int fd) {
#ifdef _WIN32
    // The descriptor still owns this handle, so callers close the descriptor and not the handle.
    return _get_osfhandle(fd);
#else
    return fd;
#endif
}

TEST(WholeFile, ReadTakesRegularFilesUpToTheLimitOnly) {
    TempDir dir;
    dir.write("ten", "0123456789");
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        std::string path;
        std::size_t limit;
        Problem problem;
        int error;
    };
    // The limit is inclusive: ten bytes pass at 10 and fail at 9. A system error is expected only
    // where opening fails.
    const Case cases[] = {
        {dir.file("ten"), 10, Problem::None, 0},
        {dir.file("ten"), 9, Problem::TooLarge, 0},
        {dir.file("missing"), 10, Problem::CannotOpen, ENOENT},
        // Neither may be waited on or read as a document.
        {waiting_file(dir.path()), 10, Problem::NotRegular, 0},
        {dir.file("folder"), 10, Problem::NotRegular, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        const WholeFileRead read = fw::read_whole_file(c.path, c.limit);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.bytes, c.problem == Problem::None ? "0123456789" : "");
    }
}

TEST(WholeFile, WriteWritesEverythingOrSaysWhyNot) {
    TempDir dir;
    const std::string text(200000, 'x');  // more than one pipe or page buffer
    // O_EXCL fails if the name exists, which the fresh folder rules out.
    const int file = ::open(dir.file("out").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0644);
    ASSERT_GE(file, 0);
    EXPECT_TRUE(fw::write_whole(handle_of(file), text.data(), text.size()));
    ::close(file);
    EXPECT_EQ(dir.read("out"), text);

#ifdef _WIN32
    GTEST_SKIP() << "the full disk: Windows has no device that is always full, as /dev/full is";
#else
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    // Cleared first, so that ENOSPC below cannot be left over from an earlier call; it is checked
    // before close, which may set errno itself.
    errno = 0;
    EXPECT_FALSE(fw::write_whole(full, text.data(), text.size()));
    EXPECT_EQ(errno, ENOSPC);
    ::close(full);
#endif
}

}  // namespace whole_file_test
