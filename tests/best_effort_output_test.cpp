#include "platform/support/best_effort_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace best_effort_output_test {

// A C stream whose writes fail while `failing` is set, as standard output does on a closed
// pipe or a full disk; what gets through is collected in `written`.
struct Sink {
    bool failing = false;
    std::string written;

    static ssize_t write(void* cookie, const char* data, std::size_t size) {
        auto* sink = static_cast<Sink*>(cookie);
        if (sink->failing) return -1;
        sink->written.append(data, size);
        return static_cast<ssize_t>(size);
    }
};

TEST(BestEffortOutputTest, LinesAfterAFailedWriteStillGetThrough) {
    Sink sink;
    cookie_io_functions_t io{};
    io.write = &Sink::write;
    std::FILE* file = ::fopencookie(&sink, "w", io);
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IOLBF, 0);
    fw::BestEffortOutput buffer(file);
    std::ostream out(&buffer);

    out << "first" << std::endl;
    sink.failing = true;
    out << "lost " << 1 << std::endl;
    EXPECT_TRUE(out.good());
    sink.failing = false;
    out << "after " << 2 << std::endl;
    EXPECT_TRUE(out.good());
    std::fclose(file);
    EXPECT_EQ(sink.written.rfind("first\n", 0), 0u) << sink.written;
    EXPECT_EQ(sink.written.substr(sink.written.size() - 8), "after 2\n") << sink.written;
}

}  // namespace best_effort_output_test
