#include "platform/services/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/temp_dir.h"

using fw::WholeFileRead;
using Problem = fw::WholeFileRead::Problem;

TEST(WholeFile, ReadTakesRegularFilesUpToTheLimitOnly) {
    TempDir dir;
    dir.write("ten", "0123456789");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::size_t limit;
        Problem problem;
        int error;
    };
    const Case cases[] = {
        {"ten", 10, Problem::None, 0},
        {"ten", 9, Problem::TooLarge, 0},
        {"missing", 10, Problem::CannotOpen, ENOENT},
        // Neither may be waited on or read as a document.
        {"fifo", 10, Problem::NotRegular, 0},
        {"folder", 10, Problem::NotRegular, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
        const WholeFileRead read = fw::read_whole_file(dir.file(c.name), c.limit);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.bytes, c.problem == Problem::None ? "0123456789" : "");
    }
}

TEST(WholeFile, WriteWritesEverythingOrSaysWhyNot) {
    TempDir dir;
    const std::string text(200000, 'x');  // more than one pipe or page buffer
    const int file = ::open(dir.file("out").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(file, 0);
    EXPECT_TRUE(fw::write_whole(file, text.data(), text.size()));
    ::close(file);
    EXPECT_EQ(dir.read("out"), text);

    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    errno = 0;
    EXPECT_FALSE(fw::write_whole(full, text.data(), text.size()));
    EXPECT_EQ(errno, ENOSPC);
    ::close(full);
}
