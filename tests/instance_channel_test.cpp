// A second copy asks the running one to show its window through a socket in the save's folder.
#include "platform/support/instance_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using fw::InstanceChannel;
using namespace std::chrono_literals;

// The asking copy is another process, as in the game; its exit status says whether it was
// answered. The running copy serves until the asking one ends.
bool ask_from_a_child(const std::string& folder, InstanceChannel* serving, int* shown) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(InstanceChannel::ask_to_show(folder, 2s) ? 0 : 1);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (serving) serving->serve([shown] { ++*shown; });
        ::usleep(1000);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(InstanceChannelTest, TheRunningCopyShowsItselfOncePerAskingCopy) {
    TempDir dir;
    InstanceChannel channel(dir.path());
    ASSERT_TRUE(channel.listening()) << channel.reason();
    int shown = 0;
    EXPECT_TRUE(ask_from_a_child(dir.path(), &channel, &shown));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ask_from_a_child(dir.path(), &channel, &shown));
    EXPECT_EQ(shown, 2);
    channel.serve([&] { ++shown; });  // nobody asks: nothing happens, nothing waits
    EXPECT_EQ(shown, 2);
}

TEST(InstanceChannelTest, OnlyTheSameUserCanReachTheSocket) {
    TempDir dir;
    InstanceChannel channel(dir.path());
    struct stat info {};
    ASSERT_EQ(::lstat(dir.file(InstanceChannel::SocketName).c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A copy that cannot be reached leaves the asking copy unanswered, after a bounded wait.
TEST(InstanceChannelTest, NoAnswerWithoutAServingCopy) {
    const struct {
        const char* name;
        bool listen;
        bool remove_socket;
    } cases[] = {{"nobody listens", false, false},
                 {"the socket was removed", true, true},
                 {"listens but never serves", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::optional<InstanceChannel> channel;
        if (c.listen) channel.emplace(dir.path());
        if (c.remove_socket) fs::remove(dir.file(InstanceChannel::SocketName));
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(InstanceChannel::ask_to_show(dir.path(), 200ms));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    }
}

// A copy that was killed leaves its socket behind; the next running copy takes its place and
// removes its own when it ends. Anything else at the name is not the channel's to remove.
TEST(InstanceChannelTest, ReplacesALeftOverSocketAndRemovesItsOwn) {
    TempDir dir;
    const std::string socket = dir.file(InstanceChannel::SocketName);
    const int left_over = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(left_over, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(left_over);
    {
        InstanceChannel next(dir.path());
        ASSERT_TRUE(next.listening()) << next.reason();
        int shown = 0;
        EXPECT_TRUE(ask_from_a_child(dir.path(), &next, &shown));
    }
    EXPECT_FALSE(fs::exists(socket));

    dir.write(InstanceChannel::SocketName, "not ours");
    EXPECT_FALSE(InstanceChannel(dir.path()).listening());
    EXPECT_EQ(dir.read(InstanceChannel::SocketName), "not ours");
}

// Folders deeper than a socket address can name still work.
TEST(InstanceChannelTest, WorksInAFolderWithALongPath) {
    TempDir dir;
    const std::string deep = dir.file(std::string(60, 'a') + "/" + std::string(60, 'b'));
    fs::create_directories(deep);
    InstanceChannel channel(deep);
    ASSERT_TRUE(channel.listening()) << channel.reason();
    EXPECT_TRUE(fs::exists(deep + "/" + InstanceChannel::SocketName));
    int shown = 0;
    EXPECT_TRUE(ask_from_a_child(deep, &channel, &shown));
    EXPECT_EQ(shown, 1);
}

}  // namespace
