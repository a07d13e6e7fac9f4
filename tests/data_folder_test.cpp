// Where the desktop program keeps its save, for the environments a session can hand it.
#include "platform/support/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "savedata.h"
#include "support/temp_dir.h"

namespace data_folder_test {

using Variables = std::map<std::string, std::string>;

// Runs fw::DataFolder::base on a made-up environment, so the result does not depend on the
// variables or the account of the machine. A name missing from the map is answered with an empty
// string, which makes an unset variable and an empty one look the same to the code under test.
std::string base_for(const Variables& variables, const std::string& account_home) {
    return fw::DataFolder::base(
        [&](const char* name) {
            const auto it = variables.find(name);
            return it == variables.end() ? std::string() : it->second;
        },
        [&] { return account_home; });
}

// An empty or relative value counts as unset; without a usable HOME the account's home from
// the password database serves. Nothing relative is ever handed out.
TEST(DataFolderTest, FollowsTheBaseDirectoryRules) {
    // An empty expected value means that no base is known: with XDG_DATA_HOME at rel, no HOME and
    // no account home, all three sources fail. A HOME of / must give /.local/share, with one
    // leading slash and not two.
    const struct {
        const char* name;
        Variables variables;
        const char* account_home;
        const char* expected;
    } cases[] = {
        {"HOME only", {{"HOME", "/home/ann"}}, "/home/pw", "/home/ann/.local/share"},
        {"XDG_DATA_HOME wins", {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}}, "", "/data"},
        {"trailing slashes", {{"XDG_DATA_HOME", "/data//"}}, "", "/data"},
        {"HOME unset", {}, "/home/pw", "/home/pw/.local/share"},
        {"HOME empty", {{"HOME", ""}}, "/root", "/root/.local/share"},
        {"HOME relative", {{"HOME", "ann"}}, "/home/pw", "/home/pw/.local/share"},
        {"XDG_DATA_HOME empty", {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", ""}}, "",
         "/home/ann/.local/share"},
        {"XDG_DATA_HOME relative", {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "rel"}}, "",
         "/home/ann/.local/share"},
        {"both empty, root's account", {{"HOME", ""}, {"XDG_DATA_HOME", ""}}, "/root",
         "/root/.local/share"},
        {"home is the root folder", {{"HOME", "/"}}, "", "/.local/share"},
        {"no home anywhere", {{"XDG_DATA_HOME", "rel"}}, "", ""},
        {"account home relative", {}, "pw", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base_for(c.variables, c.account_home), c.expected);
    }
}

// The password database is read only when the environment gives no usable home.
TEST(DataFolderTest, AsksTheAccountOnlyWithoutAUsableHome) {
    for (const char* home : {"/home/ann", "", "ann"}) {
        SCOPED_TRACE(home);
        int asked = 0;
        // XDG_DATA_HOME is answered with an empty string in each round, so the outcome hangs on
        // HOME; an absolute value there would settle the base before any home was needed.
        const auto environment = [&](const char* name) {
            return std::string(std::string(name) == "HOME" ? home : "");
        };
        const auto account_home = [&] {
            ++asked;
            return std::string("/home/pw");
        };
        fw::DataFolder::base(environment, account_home);
        // For the empty string home[0] is the terminating null, so it counts as unusable just like
        // the relative ann: one question for each of them, none for /home/ann.
        EXPECT_EQ(asked, home[0] == '/' ? 0 : 1);
    }
}

TEST(DataFolderTest, MakesTheMissingFoldersForTheUserAlone) {
#ifdef _WIN32
    // GTEST_SKIP returns from the test at once, so on Windows nothing below it runs.
    GTEST_SKIP() << "missing parents and the 0700 mode are POSIX's: on Windows the base is "
                    "AppData, which the shell makes and keeps the user's";
#endif
    TempDir dir;
    // Neither deep nor share has been made at this point, so make has to create the parents of the
    // base as well as the two folders below it.
    const std::string base = dir.file("deep/share");
    const std::string folder = base + "/" + Savedata::Vendor + "/" + Savedata::Application;
    EXPECT_EQ(fw::DataFolder::make(base, Savedata::Vendor, Savedata::Application), folder + "/");
#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode holds too.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
#endif
    // Again, with everything in place.
    EXPECT_EQ(fw::DataFolder::make(base, Savedata::Vendor, Savedata::Application), folder + "/");
}

TEST(DataFolderTest, RefusesAnUnknownBaseAndAFileInTheWay) {
    TempDir dir;
    dir.write(Savedata::Vendor, "a file");
    // The empty base is what base gives when no home is known. The last one is an absolute folder
    // that exists, but a plain file there already has the vendor's name, so no folder can be made
    // under it.
    for (const std::string& base : {std::string(), std::string("relative"), dir.path()}) {
        SCOPED_TRACE(base);
        EXPECT_THROW(fw::DataFolder::make(base, Savedata::Vendor, Savedata::Application),
                     std::runtime_error);
    }
}

}  // namespace data_folder_test
