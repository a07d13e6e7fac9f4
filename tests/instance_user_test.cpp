// The claim and the channel on Linux, seen from other processes: a killed holder leaves nothing
// behind, the name is the user's own, and a process of another user that reaches the name
// neither gets the window shown nor passes for the running copy.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "platform/support/instance_channel.h"

namespace instance_user_test {

using fw::InstanceChannel;
using State = InstanceChannel::State;
using namespace std::chrono_literals;

constexpr uid_t Nobody = 65534;

std::string own_suffix() { return "-test-" + std::to_string(std::random_device{}()); }

// The abstract name the game uses for this process's user and the suffix.
std::string name_for(const std::string& suffix) {
    return "purrholm-" + std::to_string(::geteuid()) + suffix;
}

// A socket on the abstract name, connected or bound.
int socket_at(const std::string& name,
              const std::function<int(int, const sockaddr*, socklen_t)>& use) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || use(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) return -1;
    return fd;
}

// Runs the body in a child process, which tells the parent its one-letter result through a pipe
// and then carries on (by default it waits) until it is killed. Answers the child's pid and its
// letter.
std::pair<pid_t, char> in_child(const std::function<char()>& body,
                                const std::function<void()>& then = [] { ::pause(); }) {
    int ready[2];
    if (::pipe(ready) != 0) return {-1, 0};
    const pid_t child = ::fork();
    if (child == 0) {
        const char result = body();
        if (::write(ready[1], &result, 1) != 1) ::_exit(1);
        then();
        ::_exit(0);
    }
    ::close(ready[1]);
    char result = 0;
    if (::read(ready[0], &result, 1) != 1) result = 0;
    ::close(ready[0]);
    return {child, result};
}

void end(pid_t child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// The claim is the system's, not a mark in a folder: a holder that is killed leaves nothing
// behind that would keep the game from starting again.
TEST(InstanceUserTest, AnotherProcessSeesTheClaimUntilThatProcessIsKilled) {
    const std::string suffix = own_suffix();
    const auto [child, held] = in_child([&] {
        static InstanceChannel channel(suffix);
        return channel.state() == State::Held ? 'y' : 'n';
    });
    ASSERT_GT(child, 0);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(InstanceChannel(suffix).state(), State::HeldElsewhere);
    end(child);
    EXPECT_EQ(InstanceChannel(suffix).state(), State::Held);
}

// The user's id is in the name: a plain connection to it reaches the running copy.
TEST(InstanceUserTest, TheNameCarriesTheUsersId) {
    const std::string suffix = own_suffix();
    InstanceChannel channel(suffix);
    ASSERT_EQ(channel.state(), State::Held) << channel.reason();
    const int fd = socket_at(name_for(suffix), ::connect);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    int shown = 0;
    channel.serve([&] { ++shown; });
    char answer[16] = {};
    EXPECT_GT(::recv(fd, answer, sizeof(answer) - 1, 0), 0);
    EXPECT_STREQ(answer, InstanceChannel::Answer);
    EXPECT_EQ(shown, 1);
    ::close(fd);
}

// A copy that gave up waiting before the running copy got to it gets no window brought
// forward long after.
TEST(InstanceUserTest, ACopyThatGaveUpIsNotShown) {
    const std::string suffix = own_suffix();
    InstanceChannel channel(suffix);
    const int fd = socket_at(name_for(suffix), ::connect);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ::close(fd);
    int shown = 0;
    channel.serve([&] { ++shown; });
    EXPECT_EQ(shown, 0);
}

class OtherUserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as another user";
    }
    void TearDown() override {
        if (child_ > 0) end(child_);
    }
    // Runs the body as the user nobody, in a child that lives until the test ends.
    char as_nobody(const std::function<char()>& body,
                   const std::function<void()>& then = [] { ::pause(); }) {
        const auto [child, result] =
            in_child([&] { return ::setuid(Nobody) == 0 ? body() : 'u'; }, then);
        child_ = child;
        return result;
    }
    pid_t child_ = -1;
};

TEST_F(OtherUserTest, GetsNoWindowShown) {
    const std::string suffix = own_suffix();
    InstanceChannel channel(suffix);
    ASSERT_EQ(channel.state(), State::Held) << channel.reason();
    // Connected, the asking copy waits in the running copy's queue.
    const std::string name = name_for(suffix);
    ASSERT_EQ(as_nobody([&] { return socket_at(name, ::connect) >= 0 ? 'c' : 'n'; }), 'c');
    int shown = 0;
    channel.serve([&] { ++shown; });
    EXPECT_EQ(shown, 0);
}

TEST_F(OtherUserTest, HoldingTheNamePassesForNoRunningCopy) {
    const std::string suffix = own_suffix();
    // Another user's process on our name, answering every connection as a running copy would.
    const std::string name = name_for(suffix);
    int fd = -1;
    const char listening = as_nobody(
        [&] {
            fd = socket_at(name, ::bind);
            return fd >= 0 && ::listen(fd, 8) == 0 ? 'y' : 'n';
        },
        [&] {
            for (;;) {
                const int asking = ::accept(fd, nullptr, nullptr);
                (void)::send(asking, InstanceChannel::Answer,
                             std::strlen(InstanceChannel::Answer), MSG_NOSIGNAL);
                ::close(asking);
            }
        });
    ASSERT_EQ(listening, 'y');
    EXPECT_NE(InstanceChannel(suffix).state(), State::Held);
    EXPECT_FALSE(InstanceChannel::ask_to_show(suffix, 300ms));
}

}  // namespace instance_user_test
