/*
 * Chooses the base folder purely from what the two passed functions return, falling through from
 * one source to the next whenever a path is not absolute.
 */
#include "platform/support/data_folder.h"

namespace fw {
namespace {

bool absolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

}  // namespace

std::string DataFolder::without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string DataFolder::base(const Environment& environment, const AccountHome& account_home) {
    const std::string data_home = environment("XDG_DATA_HOME");
    if (absolute(data_home)) return without_trailing_slashes(data_home);
    std::string home = environment("HOME");
    if (!absolute(home)) home = account_home();
    if (!absolute(home)) return "";
    home = without_trailing_slashes(home);
    // "/home/u/" gives "/home/u/.local/share"; a home of "/" is emptied first, or the result would
    // start with two slashes.
    return (home == "/" ? "" : home) + "/.local/share";
}

}  // namespace fw
