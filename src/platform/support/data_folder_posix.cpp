// The data folder on POSIX systems: from this process's environment and the account's home
// folder, made one folder at a time with mode 0700.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/support/data_folder.h"

namespace fw {
namespace {

void make_folder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
        throw std::runtime_error("not a folder: " + path);
    }
    throw std::runtime_error("cannot make the folder " + path + ": " + std::strerror(errno));
}

}  // namespace

std::string DataFolder::environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string DataFolder::account_home() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "";
}

std::string DataFolder::base() {
    return base(environment, account_home);
}

std::string DataFolder::make(const std::string& base, const std::string& vendor,
                             const std::string& app) {
    if (base.empty() || base[0] != '/') {
        throw std::runtime_error(
            "no data folder: XDG_DATA_HOME and HOME are unset or relative "
            "and the account has no home folder");
    }
    const std::string path = base + "/" + vendor + "/" + app;
    // Every folder on the way, from the base's own parents on.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        make_folder(path.substr(0, slash));
        if (slash == std::string::npos) return path + "/";
    }
}

}  // namespace fw
