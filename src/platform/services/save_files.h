#pragma once
// The file calls the file save store stands on: what every system does alike in
// save_files.cpp, and the rest once per system in save_files_posix.cpp and save_files_win32.cpp.
// FileSaveStorage keeps the rules (which copy counts, what is kept aside, how many); these keep the
// guarantees of each system's calls. Screenshots make their new files here too. Failures throw
// StorageError with a reason a player can act on.
#include <functional>
#include <string>
#include <vector>

namespace fw::save_files {

// For tests: a seam asked before each file call of a save ("open", "write", "sync", "close",
// "rename", "unlink") whether that call fails instead, as a full or failing disk would make it.
enum class CallFault { None, DiskFull, IoError };
void set_call_faults_for_tests(std::function<CallFault(const char* call)> faults);
CallFault call_fault(const char* call);

// A regular file, reached through a link or not.
bool is_regular_file(const std::string& path);
// A file of its own, not a link to one, with something in it.
bool holds_own_text(const std::string& path);
// Anything at all at the path, a dangling link included.
bool exists(const std::string& path);
// The whole file, at most FileSaveStorage::MaxFileSize bytes.
std::string read_whole(const std::string& path);
// A file that did not exist, with the text in it and on the disk. One that cannot be written
// fully is removed again: an empty or cut-off file would look like a save at the next start.
void write_new_file(const std::string& path, const std::string& text);
// Writes the text through the temporary twin `tmp` and puts it in place of `main` in one step.
void replace(const std::string& main, const std::string& tmp, const std::string& text);
// Puts the twin, which holds `text`, in the main file's place in one step, so that a later
// save's clearing of the twin removes nothing the next start needs. A main file that is a link
// is written where it points instead, and the twin stays until that is done.
void put_twin_in_place(const std::string& main, const std::string& tmp, const std::string& text);
// Moves a file to a name nothing holds.
void move_aside(const std::string& from, const std::string& to);
// Makes what was written or moved into the folder survive a power loss.
void sync_folder(const std::string& folder);
// The names in the folder; none when it cannot be listed.
std::vector<std::string> folder_entries(const std::string& folder);
// Removes the file if it can; one that stays goes at a later try.
void remove_file(const std::string& path);

// Throws the StorageError for a file that could not be opened, read or closed (`what`), with
// the errno the read gave.
[[noreturn]] void fail_to_read(const char* what, const std::string& path, int error);

}  // namespace fw::save_files
