/*
 * Chooses the folder for the user's data and, outside Windows, creates the path to it. The choice
 * takes its environment as a function, so it can run on supplied values as well as on the
 * process's own variables. An unknown base travels as an empty string and becomes an exception
 * only when the folders are to be made.
 */
#include "platform/support/data_folder.h"

#ifndef _WIN32  // Windows finds and makes its folder in data_folder_win32.cpp
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace fw {
namespace {

bool absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The size test keeps the root's only slash.
std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

#ifndef _WIN32
std::string account_home() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "";
}

void make_folder(const std::string& path) {
    // EEXIST also comes back for a plain file, so stat decides; it follows links, and a link to a
    // folder passes.
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
        throw std::runtime_error("not a folder: " + path);
    }
    throw std::runtime_error("cannot make the folder " + path + ": " + std::strerror(errno));
}
#endif

}  // namespace

std::string DataFolder::base(const Environment& environment, const std::string& account_home) {
    const std::string data_home = environment("XDG_DATA_HOME");
    if (absolute(data_home)) return without_trailing_slashes(data_home);
    std::string home = environment("HOME");
    if (!absolute(home)) home = account_home;
    if (!absolute(home)) return "";
    home = without_trailing_slashes(home);
    // A home of "/" counts as empty here, or the result would start with two slashes.
    return (home == "/" ? "" : home) + "/.local/share";
}

#ifndef _WIN32
std::string DataFolder::base() {
    return base(
        [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value ? value : "");
        },
        account_home());
}

std::string DataFolder::make(const std::string& base, const std::string& vendor,
                             const std::string& app) {
    if (!absolute(base)) {
        throw std::runtime_error("no data folder: XDG_DATA_HOME and HOME are unset or relative "
                                 "and the account has no home folder");
    }
    std::string path = base;
    // mkdir makes one level at a time, so parents come first: /home/user/.local/share passes
    // /home, /home/user and /home/user/.local. The search starts at 1 to skip the root's slash.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        make_folder(path.substr(0, slash));
    }
    // The empty first part makes the base itself, which the loop above leaves out.
    for (const std::string& part : {std::string(), vendor, app}) {
        if (!part.empty()) path += "/" + part;
        make_folder(path);
    }
    return path + "/";
}
#endif

}  // namespace fw
