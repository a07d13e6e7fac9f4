/*
 * Checks how the user's pictures folder is worked out from the XDG user-dirs.dirs file. The
 * parameterised cases pass text straight to PicturesFolder::parse, with /home/ann as the home
 * folder, and compare the path it returns. The fixture's test runs PicturesFolder::find on files
 * it writes under a scratch folder, covering where the file is looked for and when the answer
 * falls back to Pictures under the home folder.
 */
#include "platform/support/pictures_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/framework_fixture.h"

namespace pictures_folder_test {

using fw::PicturesFolder;

struct UserDirsCase {
    // Becomes part of the googletest test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* text;
    const char* folder;  // "" when the file names no usable pictures folder
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UserDirsCase. Printing the text through PrintToString shows quotes and line ends as escapes.
void PrintTo(const UserDirsCase& c, std::ostream* os) {
    *os << c.name << ": " << testing::PrintToString(std::string(c.text));
}

class UserDirsCases : public testing::TestWithParam<UserDirsCase> {};

TEST_P(UserDirsCases, PicturesEntryOfUserDirs) {
    const UserDirsCase& c = GetParam();
    EXPECT_EQ(PicturesFolder::parse(c.text, "/home/ann"), c.folder);
}

// Written as xdg-user-dirs-update writes it, and as people edit it by hand.
const char* const Generated =
    "# This file is written by xdg-user-dirs-update\n"
    "# If you want to change or add directories, just edit the line you're\n"
    "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
    "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
    "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n";

// A usable value is quoted, closed, and either absolute or under $HOME followed by a slash, which
// is why $HOMEPATH/x is refused. A closing slash is dropped, so "/data/photos/" gives
// "/data/photos", and a backslash before a quote is removed. The home folder itself counts as no
// pictures folder.
INSTANTIATE_TEST_SUITE_P(
    Files, UserDirsCases,
    testing::Values(
        UserDirsCase{"Generated", Generated, "/home/ann/Bilder"},
        UserDirsCase{"Absolute", "XDG_PICTURES_DIR=\"/data/photos/\"\n", "/data/photos"},
        UserDirsCase{"SpacesAroundTheEquals", "  XDG_PICTURES_DIR = \"$HOME/Pics\"",
                     "/home/ann/Pics"},
        UserDirsCase{"EscapedQuoteAndSpace", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n",
                     "/home/ann/My \"Pics\""},
        UserDirsCase{"LastEntryCounts",
                     "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n",
                     "/home/ann/New"},
        UserDirsCase{"Missing", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", ""},
        UserDirsCase{"Empty", "", ""},
        UserDirsCase{"CommentedOut", "# XDG_PICTURES_DIR=\"$HOME/Pics\"\n", ""},
        UserDirsCase{"HomeItselfDisablesIt", "XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
        UserDirsCase{"HomeWithoutSlash", "XDG_PICTURES_DIR=\"$HOME\"\n", ""},
        UserDirsCase{"RelativeIsIgnored", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        UserDirsCase{"OtherVariableIsIgnored", "XDG_PICTURES_DIR=\"$HOMEPATH/x\"\n", ""},
        UserDirsCase{"Unquoted", "XDG_PICTURES_DIR=$HOME/Pics\n", ""},
        UserDirsCase{"Unterminated", "XDG_PICTURES_DIR=\"$HOME/Pics\n", ""},
        UserDirsCase{"LongerKey", "XDG_PICTURES_DIRS=\"$HOME/Pics\"\n", ""},
        UserDirsCase{"WindowsLineEnds", "XDG_PICTURES_DIR=\"$HOME/Pics\"\r\n", "/home/ann/Pics"}),
    [](const testing::TestParamInfo<UserDirsCase>& param_info) { return param_info.param.name; });

class PicturesFolderFiles : public FrameworkTest {
  protected:
    // Parent folders are made first because ofstream does not create them. The stream is a
    // temporary, so the file is closed by the end of the statement, before find reads it.
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }
};

TEST_F(PicturesFolderFiles, UserDirsUnderTheConfigFolderElseHomePictures) {
#ifdef _WIN32
    GTEST_SKIP() << "user-dirs.dirs and XDG_CONFIG_HOME are the Linux desktop's: Windows asks the "
                    "shell for its Pictures folder";
#else
    const std::string home = scratch() + "/home";
    // Nothing set up: ~/Pictures, whether or not it exists yet.
    EXPECT_EQ(PicturesFolder::find(home, ""), home + "/Pictures");

    write(home + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(PicturesFolder::find(home, ""), home + "/Bilder");
    // A slash at the end of the home path must not be doubled in the result.
    EXPECT_EQ(PicturesFolder::find(home + "/", ""), home + "/Bilder");

    // $XDG_CONFIG_HOME moves the file; a relative one is invalid and ignored.
    const std::string config = scratch() + "/config";
    write(config + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"/srv/shots\"\n");
    EXPECT_EQ(PicturesFolder::find(home, config), "/srv/shots");
    EXPECT_EQ(PicturesFolder::find(home, "config"), home + "/Bilder");
    // A valid config folder replaces ~/.config and is not searched in addition to it: with no file
    // there, the Bilder entry written above is not used.
    EXPECT_EQ(PicturesFolder::find(home, scratch() + "/nowhere"), home + "/Pictures");

    // A folder in place of the file.
    const std::string odd = scratch() + "/odd";
    std::filesystem::create_directories(odd + "/user-dirs.dirs");
    EXPECT_EQ(PicturesFolder::find(home, odd), home + "/Pictures");
    // A FIFO in place of the file, with no writer: read, it would hold the game for ever.
    const std::string piped = scratch() + "/piped";
    std::filesystem::create_directories(piped);
    // Stops the test if the FIFO cannot be made; otherwise the next check would pass merely
    // because the file is missing.
    ASSERT_EQ(::mkfifo((piped + "/user-dirs.dirs").c_str(), 0644), 0);
    EXPECT_EQ(PicturesFolder::find(home, piped), home + "/Pictures");

    // With no home there is nothing to put Pictures under, so the answer is empty and not
    // "/Pictures".
    EXPECT_EQ(PicturesFolder::find("", ""), "");
#endif
}

}  // namespace pictures_folder_test
