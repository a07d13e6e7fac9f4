#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/log_capture.h"
#include "../support/temp_dir.h"
#include "platform/services/save_storage.h"
#include "platform/services/whole_file.h"
#include "platform/services/wide_path.h"
#include "platform/support/data_folder.h"
#include "savedata.h"

namespace {

namespace fs = std::filesystem;
using Problem = fw::WholeFileRead::Problem;

constexpr double StartTime = 1712000000.5;

bool exists(const std::string& utf8) {
    // A plain narrow string would be read in the active code page, which breaks names outside
    // ASCII, so the path is built as UTF-8.
    return fs::exists(fs::u8path(utf8));
}

// Saves document `elapsed` into the folder and loads it back in a fresh Savedata.
double save_and_load(const std::string& folder, double elapsed) {
    {
        // The inner scope ends the writing object first, so the elapsed time returned below has to
        // come from storage and not from its memory.
        Savedata savedata(Savedata::file_storage([folder] { return folder; }));
        savedata.set_start_time(StartTime);
        savedata.set_elapsed_time(elapsed);
        savedata.save();
    }
    Savedata loaded(Savedata::file_storage([folder] { return folder; }));
    return loaded.elapsed_time();
}

// A junction at `link` to the folder `target`, as mklink /J makes it; false where the file
// system takes none (Wine 8 answers FSCTL_SET_REPARSE_POINT with ERROR_NOT_SUPPORTED).
bool make_junction(const std::string& target, const std::string& link) {
    // A reparse point is set on an existing empty folder, so the link starts as one. The call also
    // fails if the name is already taken.
    if (!CreateDirectoryW(fw::wide_path(link).c_str(), nullptr)) return false;
    // Windows opens a folder this way only with backup semantics, and the reparse flag makes the
    // handle refer to the link itself and not to a target.
    const HANDLE folder = CreateFileW(fw::wide_path(link).c_str(), GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr);
    if (folder == INVALID_HANDLE_VALUE) return false;
    // The substitute name is the one the system follows and needs the NT path prefix; the print
    // name is for display.
    const std::wstring substitute = L"\\??\\" + fw::wide_path(target);
    const std::wstring print = fw::wide_path(target);
    // REPARSE_DATA_BUFFER's mount point form: tag, sizes, then both names, each ended by a zero.
    const WORD substitute_bytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    const WORD print_bytes = static_cast<WORD>(print.size() * sizeof(wchar_t));
    const WORD path_bytes = substitute_bytes + print_bytes + 2 * sizeof(wchar_t);
    // Eight bytes hold the tag, data length and a reserved field, and eight more hold the offset
    // and length of each name. The names start at byte 16.
    std::vector<char> data(8 + 8 + path_bytes);
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    // The data length leaves out the first eight bytes, and the name lengths leave out the ending
    // zeros. For the target C:\t, the substitute takes 16 bytes and the print name 8, so the names
    // fill 28 with their zeros, the data length is 36, the buffer is 44 and the print name's
    // offset is 18.
    const WORD header[6] = {static_cast<WORD>(8 + path_bytes), 0, 0, substitute_bytes,
                            static_cast<WORD>(substitute_bytes + sizeof(wchar_t)), print_bytes};
    std::memcpy(data.data(), &tag, sizeof tag);
    std::memcpy(data.data() + 4, header, sizeof header);
    std::memcpy(data.data() + 16, substitute.c_str(), substitute_bytes + sizeof(wchar_t));
    std::memcpy(data.data() + 16 + substitute_bytes + sizeof(wchar_t), print.c_str(),
                print_bytes + sizeof(wchar_t));
    DWORD returned = 0;
    const bool made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, data.data(),
                                      static_cast<DWORD>(data.size()), nullptr, 0, &returned,
                                      nullptr);
    CloseHandle(folder);
    // Takes the plain folder away again, so that a failed attempt leaves nothing at the link's
    // name.
    if (!made) RemoveDirectoryW(fw::wide_path(link).c_str());
    return made;
}

// ---- the save's temporary name holds something left over

TEST(WindowsSaveTemporary, AReadOnlyLeftoverGivesWayToTheSave) {
    TempDir dir;
    // Puts a good save in place first. Since the later save uses 4, a result of 3 would show that
    // the old document survived a failed write.
    ASSERT_EQ(save_and_load(dir.folder(), 3), 3);
    dir.write("savedata_0_tmp", "stale");
    ASSERT_TRUE(SetFileAttributesW(fw::wide_path(dir.file("savedata_0_tmp")).c_str(),
                                   FILE_ATTRIBUTE_READONLY));
    LogCapture logged;
    EXPECT_EQ(save_and_load(dir.folder(), 4), 4) << logged.text();
    EXPECT_FALSE(exists(dir.file("savedata_0_tmp")));
}

// A junction at the temporary name is removed itself; the folder it points at keeps all it holds.
TEST(WindowsSaveTemporary, AJunctionIsRemovedNeverFollowed) {
    TempDir dir, elsewhere;
    elsewhere.write("keep", "someone else's file");
    ASSERT_EQ(save_and_load(dir.folder(), 3), 3);
    if (!make_junction(elsewhere.path(), dir.file("savedata_0_tmp"))) {
        GTEST_SKIP() << "no junction can be made here (Wine cannot make reparse points)";
    }
    LogCapture logged;
    EXPECT_EQ(save_and_load(dir.folder(), 4), 4) << logged.text();
    // Had the save written or deleted through the junction, this folder would have gained
    // savedata_0_tmp or lost its file.
    EXPECT_EQ(elsewhere.names(), std::vector<std::string>{"keep"});
    EXPECT_EQ(elsewhere.read("keep"), "someone else's file");
}

// ---- device names, which Windows keeps in every folder

TEST(WindowsDevices, ADeviceIsNoDocumentAndIsNeverWaitedOn) {
    TempDir dir;
    // Device names are reserved in either case and with an extension too. How each one fails may
    // differ, so the loop asks just for some problem and no bytes; NUL alone has its exact answer
    // checked afterwards.
    for (const char* name : {"NUL", "nul.txt", "CON", "COM1", "AUX"}) {
        SCOPED_TRACE(name);
        const fw::WholeFileRead read = fw::read_whole_file(dir.file(name), 1000);
        EXPECT_NE(read.problem, Problem::None);
        EXPECT_EQ(read.bytes, "");
    }
    EXPECT_EQ(fw::read_whole_file(dir.file("NUL"), 1000).problem, Problem::NotRegular);
}

// A device is no stored save, and a save never goes to one: the write fails with a reason.
TEST(WindowsDevices, ASaveNamedLikeADeviceHoldsNothingAndTakesNothing) {
    TempDir dir;
    for (const char* name : {"NUL", "nul.json"}) {
        SCOPED_TRACE(name);
        fw::FileSaveStorage storage([&] { return dir.folder(); }, name);
        LogCapture logged;
        // The device must count as no save at all, not as a save with empty text.
        EXPECT_EQ(storage.read(fw::SaveStorage::Copy::Main), std::nullopt);
        EXPECT_THROW(storage.write("{}"), fw::StorageError);
    }
}

// ---- a data folder with letters outside ASCII (and outside the active code page)

TEST(WindowsNonAsciiFolder, SaveAndLoadWork) {
    TempDir dir;
    const std::string base = dir.path() + "\\Ässets Dätä 猫";
    ASSERT_TRUE(CreateDirectoryW(fw::wide_path(base).c_str(), nullptr));
    const std::string folder = fw::DataFolder::make(base, Savedata::Vendor, Savedata::Application);
    EXPECT_EQ(folder, base + "\\" + Savedata::Vendor + "\\" + Savedata::Application + "\\");
    LogCapture logged;
    EXPECT_EQ(save_and_load(folder, 7), 7) << logged.text();
    EXPECT_EQ(save_and_load(folder, 8), 8) << logged.text();
    EXPECT_TRUE(exists(folder + "savedata_0"));
}

}  // namespace
