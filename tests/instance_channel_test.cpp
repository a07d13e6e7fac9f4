// A second copy asks the running one to show its window: through a socket in the save's folder
// on Linux, through a named pipe made from the folder's name on Windows.
#include "platform/support/instance_channel.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cctype>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace instance_channel_test {

namespace fs = std::filesystem;
using fw::InstanceChannel;
using namespace std::chrono_literals;

// The asking copy runs beside the serving one, as the second process does in the game; the
// channel cannot tell a thread of its own process from another process. The running copy
// serves, a frame at a time, until the asking one has its answer.
bool ask_beside(const std::string& folder, InstanceChannel* serving, int* shown) {
    auto asked = std::async(std::launch::async,
                            [folder] { return InstanceChannel::ask_to_show(folder, 2s); });
    while (asked.wait_for(1ms) != std::future_status::ready) {
        if (serving) serving->serve([shown] { ++*shown; });
    }
    return asked.get();
}

TEST(InstanceChannelTest, TheRunningCopyShowsItselfOncePerAskingCopy) {
    TempDir dir;
    InstanceChannel channel(dir.path());
    ASSERT_TRUE(channel.listening()) << channel.reason();
    int shown = 0;
    EXPECT_TRUE(ask_beside(dir.path(), &channel, &shown));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ask_beside(dir.path(), &channel, &shown));
    EXPECT_EQ(shown, 2);
    channel.serve([&] { ++shown; });  // nobody asks: nothing happens, nothing waits
    EXPECT_EQ(shown, 2);
}

#ifndef _WIN32
TEST(InstanceChannelTest, OnlyTheSameUserCanReachTheSocket) {
    TempDir dir;
    InstanceChannel channel(dir.path());
    struct stat info {};
    ASSERT_EQ(::lstat(dir.file(InstanceChannel::SocketName).c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

#endif

// A copy that cannot be reached leaves the asking copy unanswered, after a bounded wait.
TEST(InstanceChannelTest, NoAnswerWithoutAServingCopy) {
    const struct {
        const char* name;
        bool listen;
        bool remove_socket;
    } cases[] = {{"nobody listens", false, false},
#ifndef _WIN32
                 {"the socket was removed", true, true},
#endif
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

#ifndef _WIN32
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
        EXPECT_TRUE(ask_beside(dir.path(), &next, &shown));
    }
    EXPECT_FALSE(fs::exists(socket));

    dir.write(InstanceChannel::SocketName, "not ours");
    EXPECT_FALSE(InstanceChannel(dir.path()).listening());
    EXPECT_EQ(dir.read(InstanceChannel::SocketName), "not ours");
}

#else
// Pipes share one namespace for the whole machine: one running copy per folder holds its
// name, and the folder is the same folder however it is spelled.
TEST(InstanceChannelTest, OneChannelPerFolderHoweverItIsSpelled) {
    TempDir dir;
    InstanceChannel channel(dir.path());
    ASSERT_TRUE(channel.listening()) << channel.reason();
    const InstanceChannel another(dir.folder());
    EXPECT_FALSE(another.listening());
    EXPECT_NE(another.reason(), "");

    std::string spelled = dir.path() + "\\";
    for (char& c : spelled) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int shown = 0;
    EXPECT_TRUE(ask_beside(spelled, &channel, &shown));
    EXPECT_EQ(shown, 1);

    TempDir other;
    EXPECT_FALSE(InstanceChannel::ask_to_show(other.path(), 200ms));
}

// The pipe has one instance: after each answer it is free again for the next asking copy.
TEST(InstanceChannelTest, ServesOneAskingCopyAfterAnother) {
    TempDir dir;
    InstanceChannel channel(dir.path());
    int shown = 0;
    for (int asked = 1; asked <= 3; ++asked) {
        EXPECT_TRUE(ask_beside(dir.path(), &channel, &shown));
        EXPECT_EQ(shown, asked);
    }
}
#endif

// Folders deeper than a socket address can name still work.
TEST(InstanceChannelTest, WorksInAFolderWithALongPath) {
    TempDir dir;
    const std::string deep = dir.file(std::string(60, 'a') + "/" + std::string(60, 'b'));
    fs::create_directories(deep);
    InstanceChannel channel(deep);
    ASSERT_TRUE(channel.listening()) << channel.reason();
#ifndef _WIN32
    EXPECT_TRUE(fs::exists(deep + "/" + InstanceChannel::SocketName));
#endif
    int shown = 0;
    EXPECT_TRUE(ask_beside(deep, &channel, &shown));
    EXPECT_EQ(shown, 1);
}

}  // namespace instance_channel_test
