#include "platform/support/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using State = fw::InstanceLock::State;

TEST(InstanceLockTest, OneHolderAtATimeUntilItLetsGo) {
    TempDir dir;
    const std::string path = dir.file("savedata_0.lock");
    {
        fw::InstanceLock first(path);
        EXPECT_EQ(first.state(), State::Held);
        fw::InstanceLock second(path);
        EXPECT_EQ(second.state(), State::HeldElsewhere);
    }
    fw::InstanceLock after(path);
    EXPECT_EQ(after.state(), State::Held);
}

// The lock is the system's, not a mark in the file: a holder that is killed leaves nothing
// behind that would keep the game from starting again.
TEST(InstanceLockTest, AnotherProcessSeesTheLockUntilThatProcessIsKilled) {
    TempDir dir;
    const std::string path = dir.file("savedata_0.lock");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        fw::InstanceLock lock(path);
        const char held = lock.state() == State::Held ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(fw::InstanceLock(path).state(), State::HeldElsewhere);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(fw::InstanceLock(path).state(), State::Held);
}

// Whatever stands at the lock's name is neither followed, written nor waited on.
TEST(InstanceLockTest, NoLockFromAnythingButAFileOfItsOwn) {
    struct Case {
        const char* what;
        std::function<void(const TempDir&, const std::string&)> put;
    } cases[] = {
        {"missing folder",
         [](const TempDir& d, const std::string&) { fs::remove_all(d.file("")); }},
        {"folder", [](const TempDir&, const std::string& p) { fs::create_directory(p); }},
        {"FIFO",
         [](const TempDir&, const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"link",
         [](const TempDir& d, const std::string& p) {
             d.write("elsewhere", "");
             fs::create_symlink(d.file("elsewhere"), p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("savedata_0.lock");
        c.put(dir, path);
        fw::InstanceLock lock(path);
        EXPECT_EQ(lock.state(), State::Unavailable);
        EXPECT_NE(lock.reason().find(path), std::string::npos) << lock.reason();
    }
}

TEST(InstanceLockTest, AReadOnlyLockFileStillLocks) {
    TempDir dir;
    const std::string path = dir.file("savedata_0.lock");
    dir.write("savedata_0.lock", "");
    fs::permissions(path, fs::perms::owner_read);
    fw::InstanceLock first(path);
    EXPECT_EQ(first.state(), State::Held);
    EXPECT_EQ(fw::InstanceLock(path).state(), State::HeldElsewhere);
}

}  // namespace
