// What the save's file calls do alike on every system.
#include "platform/services/save_files.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/services/save_storage.h"
#include "platform/services/whole_file.h"

namespace fw::save_files {
namespace {
// Held inside a function so that it is built at its first use, whatever start-up code asks first.
// Empty means no faults.
std::function<CallFault(const char*)>& call_faults() {
    static std::function<CallFault(const char*)> faults;
    return faults;
}
}  // namespace

void set_call_faults_for_tests(std::function<CallFault(const char* call)> faults) {
    call_faults() = std::move(faults);
}

// Calling an empty std::function would throw, so None is the answer while no test has set one.
CallFault call_fault(const char* call) {
    return call_faults() ? call_faults()(call) : CallFault::None;
}

std::string read_whole(const std::string& path) {
    WholeFileRead file = read_whole_file(path, FileSaveStorage::MaxFileSize);
    switch (file.problem) {
        case WholeFileRead::Problem::None:
            // bytes is a member, so without the move it would be copied.
            return std::move(file.bytes);
        case WholeFileRead::Problem::NotRegular:
            throw std::runtime_error("not a regular file: " + path);
        case WholeFileRead::Problem::TooLarge:
            throw std::runtime_error("save file too large: " + path);
        case WholeFileRead::Problem::CannotOpen:
            // No break follows: this case and the next two count on fail_to_read not returning, or
            // control would run on past them.
            fail_to_read("cannot open", path, file.error);
        case WholeFileRead::Problem::CannotRead:
            fail_to_read("cannot read", path, file.error);
        case WholeFileRead::Problem::CannotClose:
            fail_to_read("cannot close", path, file.error);
    }
    throw std::logic_error("read_whole: unknown problem");
}

// Gives bare names, subfolders included, in no set order. A folder that cannot be opened gives an
// empty list, and an error on the way ends the walk with the names found so far; neither is
// reported to the caller.
std::vector<std::string> folder_entries(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(fs::u8path(folder.empty() ? "." : folder), error);
         entry != fs::directory_iterator(); entry.increment(error)) {
        // A Windows name that is no UTF-16 text cannot be one of ours.
        try {
            names.push_back(entry->path().filename().u8string());
        } catch (const std::exception&) {
        }
    }
    return names;
}

}  // namespace fw::save_files
