// The pictures folder on POSIX systems: from $HOME (else the password database's home folder)
// and $XDG_CONFIG_HOME.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/support/pictures_folder.h"

namespace fw {

const char* const PicturesFolder::NoFolderReason = "no home folder to keep pictures in";

namespace {
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string home_folder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "";
}
}  // namespace

std::string PicturesFolder::find() {
    return find(home_folder(), environment("XDG_CONFIG_HOME"));
}

}  // namespace fw
