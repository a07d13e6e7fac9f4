// The pictures folder on POSIX systems: from $HOME (else the password database's home folder)
// and $XDG_CONFIG_HOME.
#include "platform/support/data_folder.h"
#include "platform/support/pictures_folder.h"

namespace fw {

const char* const PicturesFolder::NoFolderReason = "no home folder to keep pictures in";

std::string PicturesFolder::find() {
    const std::string home = DataFolder::environment("HOME");
    return find(home.empty() ? DataFolder::account_home() : home,
                DataFolder::environment("XDG_CONFIG_HOME"));
}

}  // namespace fw
