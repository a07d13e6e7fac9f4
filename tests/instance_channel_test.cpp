// One running copy per user, and a later copy asking it to show its window: through a name of
// the user's that needs no file (an abstract socket on Linux, session events on Windows).
#include "platform/support/instance_channel.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace instance_channel_test {

using fw::InstanceChannel;
using State = InstanceChannel::State;
using namespace std::chrono_literals;

// A name of each test's own, so that neither a running game nor a test in another process
// holds it.
std::string own_suffix() { return "-test-" + std::to_string(std::random_device{}()); }

// The asking copies run beside the serving one, as later processes do in the game; the channel
// cannot tell a thread of its own process from another process. The running copy serves, a
// frame at a time, until every asking copy has its answer.
int answered_of(int asking, const std::string& suffix, InstanceChannel* serving, int* shown) {
    std::vector<std::future<bool>> asked;
    for (int i = 0; i < asking; ++i) {
        asked.push_back(std::async(std::launch::async,
                                   [suffix] { return InstanceChannel::ask_to_show(suffix, 2s); }));
    }
    int answered = 0;
    for (auto& answer : asked) {
        while (answer.wait_for(1ms) != std::future_status::ready) {
            if (serving) serving->serve([shown] { ++*shown; });
        }
        answered += answer.get() ? 1 : 0;
    }
    return answered;
}

TEST(InstanceChannelTest, OneHolderAtATimeUntilItLetsGo) {
    const std::string suffix = own_suffix();
    {
        InstanceChannel first(suffix);
        ASSERT_EQ(first.state(), State::Held) << first.reason();
        EXPECT_NE(first.waitable(), -1);
        const InstanceChannel second(suffix);
        EXPECT_EQ(second.state(), State::HeldElsewhere);
        EXPECT_EQ(second.waitable(), -1);
        EXPECT_EQ(InstanceChannel(suffix).state(), State::HeldElsewhere);
    }
    EXPECT_EQ(InstanceChannel(suffix).state(), State::Held);
}

TEST(InstanceChannelTest, TheRunningCopyShowsItselfForEachAsk) {
    const std::string suffix = own_suffix();
    InstanceChannel channel(suffix);
    ASSERT_EQ(channel.state(), State::Held) << channel.reason();
    int shown = 0;
    EXPECT_EQ(answered_of(1, suffix, &channel, &shown), 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(answered_of(1, suffix, &channel, &shown), 1);
    EXPECT_EQ(shown, 2);
    channel.serve([&] { ++shown; });  // nobody asks: nothing happens, nothing waits
    EXPECT_EQ(shown, 2);
}

// Copies started at the same moment are all answered; the window may come forward once for
// all of them.
TEST(InstanceChannelTest, CopiesAskingTogetherAreAllAnswered) {
    const std::string suffix = own_suffix();
    InstanceChannel channel(suffix);
    int shown = 0;
    EXPECT_EQ(answered_of(4, suffix, &channel, &shown), 4);
    EXPECT_GE(shown, 1);
    EXPECT_LE(shown, 4);
}

// A copy that cannot be reached leaves the asking copy unanswered, after a bounded wait.
TEST(InstanceChannelTest, NoAnswerWithoutAServingCopy) {
    const struct {
        const char* name;
        bool hold;
    } cases[] = {{"nobody holds the name", false}, {"held but never served", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string suffix = own_suffix();
        std::optional<InstanceChannel> channel;
        if (c.hold) channel.emplace(suffix);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(InstanceChannel::ask_to_show(suffix, 200ms));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    }
}

TEST(InstanceChannelTest, AnotherNameIsAnotherChannel) {
    const std::string suffix = own_suffix();
    InstanceChannel channel(suffix);
    const InstanceChannel other(suffix + "-other");
    EXPECT_EQ(other.state(), State::Held) << other.reason();
    EXPECT_FALSE(InstanceChannel::ask_to_show(suffix + "-elsewhere", 200ms));
    int shown = 0;
    channel.serve([&] { ++shown; });
    EXPECT_EQ(shown, 0);
}

}  // namespace instance_channel_test
