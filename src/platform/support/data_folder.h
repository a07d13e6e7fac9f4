// The user's data folder, where the desktop program keeps its save: $XDG_DATA_HOME, else
// ~/.local/share, as the XDG base directory rules have it. Only absolute paths count: an
// empty or relative value is taken as unset, so the save never lands in the root folder or
// in whatever folder the program happens to run in.
#pragma once

#include <functional>
#include <string>

namespace fw {

class DataFolder {
  public:
    using Environment = std::function<std::string(const char* name)>;
    using AccountHome = std::function<std::string()>;

    // The base folder for this environment ("" for an unset variable) and the account's home
    // folder in the password database, asked only where the environment names no home: the
    // lookup reads the system's account files at start. "" when neither gives an absolute path.
    static std::string base(const Environment& environment, const AccountHome& account_home);

    // The same, from this process's environment and account. Read it before the program
    // changes its working folder.
    static std::string base();

    // <base>/<vendor>/<app>/, created (mode 0700) where missing. Throws std::runtime_error,
    // naming the folder, when the base is unknown or a folder cannot be made.
    static std::string make(const std::string& base, const std::string& vendor,
                            const std::string& app);

    // The path without the slashes at its end; "/" stays.
    static std::string without_trailing_slashes(std::string path);

    // On POSIX systems: the variable's value, "" when unset, and the account's home folder in
    // the password database, "" when it names none.
    static std::string environment(const char* name);
    static std::string account_home();
};

}  // namespace fw
