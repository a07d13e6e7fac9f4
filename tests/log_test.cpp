#include "platform/services/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"

namespace log_test {

TEST(Log, WritesEachLineToStandardOutputAsItComes) {
    testing::internal::CaptureStdout();
    fw::log_line("day changed 1");
    fw::log_line("Elapsed time: 1.000 h\nParams:");
    fw::log_line("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "day changed 1\nElapsed time: 1.000 h\nParams:\n\n");
}

// A capture takes the lines from whatever had them before and hands them back when it ends,
// so a test may capture inside a harness that keeps the game quiet.
TEST(Log, NestedCapturesEachGetTheirOwnLines) {
    LogCapture outer;
    fw::log_line("first");
    {
        LogCapture inner;
        fw::log_line("second\nthird");
        EXPECT_EQ(inner.lines(), (std::vector<std::string>{"second", "third"}));
        EXPECT_EQ(inner.count_starting("th"), 1);
    }
    fw::log_line("fourth");
    EXPECT_EQ(outer.text(), "first\nfourth\n");
}

}  // namespace log_test
