/*
 * Checks that a folder has one fw::InstanceLock holder at a time, both within a process and
 * between two. Constructing the lock tries to take it, state() and reason() tell the outcome, and
 * the hold ends with the object or with its process. Each test locks a temporary folder of its
 * own. A lock written as a temporary ends with its statement, so such a probe does not keep the
 * folder.
 */
#include "platform/support/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "support/temp_dir.h"

namespace instance_lock_test {

namespace fs = std::filesystem;
using State = fw::InstanceLock::State;

// Both locks live in one process, so the refusal must work between two objects too, not just
// between processes. The inner scope ends both before the third is tried.
TEST(InstanceLockTest, OneHolderAtATimeUntilItLetsGo) {
    TempDir dir;
    {
        fw::InstanceLock first(dir.folder());
        EXPECT_EQ(first.state(), State::Held);
        fw::InstanceLock second(dir.folder());
        EXPECT_EQ(second.state(), State::HeldElsewhere);
    }
    fw::InstanceLock after(dir.folder());
    EXPECT_EQ(after.state(), State::Held);
}

// The lock is the system's, not a mark in the folder: a holder that is killed leaves nothing
// behind that would keep the game from starting again.
TEST(InstanceLockTest, AnotherProcessSeesTheLockUntilThatProcessIsKilled) {
    TempDir dir;
    const std::string path = dir.folder();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Taken after the fork, so the hold is the child's alone. The child leaves by _exit or by
        // the kill, so its copy of dir is never destroyed while the parent uses the folder.
        fw::InstanceLock lock(path);
        const char held = lock.state() == State::Held ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    // Waits until the child has tried the lock, so the checks below cannot come too early. As the
    // parent closed its own write end, a child that dies first makes read return 0 instead of
    // blocking forever.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(fw::InstanceLock(path).state(), State::HeldElsewhere);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid has returned by now, so the child is gone; probing straight after the kill could
    // still find the lock held.
    EXPECT_EQ(fw::InstanceLock(path).state(), State::Held);
}

// Leaves a socket file at the path: bind creates it and close does not remove it.
void make_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

// Whatever stands beside the save, and whatever rights the folder leaves for new files, one
// copy holds the save and the next is turned away.
TEST(InstanceLockTest, OneHolderWhateverTheFolderHolds) {
    const struct {
        const char* what;
        std::function<void(const TempDir&, const std::string&)> put;
    } cases[] = {
        {"nothing", [](const TempDir&, const std::string&) {}},
        {"a link", [](const TempDir& d, const std::string& p) {
             d.write("elsewhere", "");
             fs::create_symlink(d.file("elsewhere"), p);
         }},
        {"a dangling link",
         [](const TempDir& d, const std::string& p) { fs::create_symlink(d.file("gone"), p); }},
        {"a link to /dev/null",
         [](const TempDir&, const std::string& p) { fs::create_symlink("/dev/null", p); }},
        {"a FIFO",
         [](const TempDir&, const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a folder", [](const TempDir&, const std::string& p) { fs::create_directory(p); }},
        {"a socket", [](const TempDir&, const std::string& p) { make_socket(p); }},
        {"a file of mode 000",
         [](const TempDir& d, const std::string& p) {
             d.write("savedata_0.lock", "");
             fs::permissions(p, fs::perms::none);
         }},
        {"nothing, in a read-only folder",
         [](const TempDir& d, const std::string&) {
             // Without the write right, an ordinary user's process cannot create a lock file here,
             // yet the lock must still be held.
             fs::permissions(d.path(), fs::perms::owner_read | fs::perms::owner_exec);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.put(dir, dir.file("savedata_0.lock"));
        fw::InstanceLock first(dir.folder());
        EXPECT_EQ(first.state(), State::Held) << first.reason();
        EXPECT_EQ(fw::InstanceLock(dir.folder()).state(), State::HeldElsewhere);
    }
}

// Every copy locks the folder the save goes to, however its path reaches it.
TEST(InstanceLockTest, AFolderReachedThroughALinkIsTheSameFolder) {
    TempDir dir;
    fs::create_directory(dir.file("data"));
    fs::create_symlink(dir.file("data"), dir.file("linked"));
    fw::InstanceLock first(dir.file("data"));
    EXPECT_EQ(first.state(), State::Held);
    EXPECT_EQ(fw::InstanceLock(dir.file("linked")).state(), State::HeldElsewhere);
}

TEST(InstanceLockTest, NoLockWithoutAFolder) {
    TempDir dir;
    dir.write("file", "");
    // Neither a missing path nor a plain file can be locked as a folder. That is told apart from
    // HeldElsewhere, and the reason must name the path.
    for (const std::string& path : {dir.file("missing"), dir.file("file")}) {
        SCOPED_TRACE(path);
        fw::InstanceLock lock(path);
        EXPECT_EQ(lock.state(), State::Unavailable);
        EXPECT_NE(lock.reason().find(path), std::string::npos) << lock.reason();
    }
}

}  // namespace instance_lock_test
