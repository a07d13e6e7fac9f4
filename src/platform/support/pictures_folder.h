// The user's pictures folder, as desktop file managers and screenshot tools find it: the
// XDG_PICTURES_DIR entry of user-dirs.dirs when the user's desktop set one up, else
// ~/Pictures.
#pragma once

#include <string>

namespace fw {

class PicturesFolder {
  public:
    // Why there is no folder when find() gives "", in pictures_folder_<system>.cpp.
    static const char* const NoFolderReason;

    // From the environment: $HOME (or the password database) and $XDG_CONFIG_HOME.
    static std::string find();

    // For a home folder and a config folder ($XDG_CONFIG_HOME, empty when unset); "" when
    // there is no home folder.
    static std::string find(const std::string& home, const std::string& config_home);

    // The folder the text of a user-dirs.dirs file names for pictures, or "" when it names
    // none usable: absent, relative, or the home folder itself (which disables the entry).
    static std::string parse(const std::string& user_dirs_text, const std::string& home);
};

}  // namespace fw
