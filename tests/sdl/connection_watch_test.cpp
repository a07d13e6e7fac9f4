#include "platform/sdl/connection_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

namespace {

// A pipe stands in for the X connection: its read end has news once something is written.
class ConnectionWatchTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(::pipe(ends_), 0); }
    void TearDown() override {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    void send() { ASSERT_EQ(::write(ends_[1], "x", 1), 1); }
    void receive() {
        char byte = 0;
        ASSERT_EQ(::read(ends_[0], &byte, 1), 1);
    }
    int connection() const { return ends_[0]; }

  private:
    int ends_[2] = {-1, -1};
};

TEST_F(ConnectionWatchTest, AQuietConnectionSleepsTheWholeTimeout) {
    fw::ConnectionWatch watch;
    ASSERT_TRUE(watch.watch(connection()));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(watch.wait(30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
}

// News waiting before the sleep, or left unread after one, must cut the next sleep short,
// or a restored window would stay blank until the next periodic look at the connection.
TEST_F(ConnectionWatchTest, NewsEndsEverySleepUntilItIsRead) {
    fw::ConnectionWatch watch;
    ASSERT_TRUE(watch.watch(connection()));
    send();
    EXPECT_TRUE(watch.wait(60'000));
    EXPECT_TRUE(watch.wait(60'000));
    receive();
    EXPECT_FALSE(watch.wait(0));
}

// The X connection and the channel share one sleep; the bits say which of them cut it short.
TEST(ConnectionWatch, EachConnectionHasABitOfItsOwn) {
    int x11[2], channel[2];
    ASSERT_EQ(::pipe(x11), 0);
    ASSERT_EQ(::pipe(channel), 0);
    fw::ConnectionWatch watch;
    const unsigned x11_bit = watch.watch(x11[0]);
    const unsigned channel_bit = watch.watch(channel[0]);
    EXPECT_NE(x11_bit, 0u);
    EXPECT_NE(channel_bit, 0u);
    EXPECT_EQ(x11_bit & channel_bit, 0u);
    ASSERT_EQ(::write(channel[1], "x", 1), 1);
    EXPECT_EQ(watch.wait(60'000), channel_bit);
    ASSERT_EQ(::write(x11[1], "x", 1), 1);
    EXPECT_EQ(watch.wait(60'000), x11_bit | channel_bit);
    for (const int fd : {x11[0], x11[1], channel[0], channel[1]}) ::close(fd);
}

TEST(ConnectionWatch, WithoutAConnectionItWatchesNothing) {
    fw::ConnectionWatch watch;
    EXPECT_FALSE(watch.watch(-1));
    EXPECT_FALSE(watch.watching());
    EXPECT_FALSE(watch.wait(0));
}

}  // namespace
